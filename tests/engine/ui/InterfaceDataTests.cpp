// Interface objects written as data: rect transforms, graphics, widgets and layout components read
// their fields from a scene file, references between them bind, and the screen lays itself out
// once the scene is live.
#include "UiFixture.h"

#include "engine/assets/DataDocument.h"
#include "engine/assets/LoadReport.h"
#include "engine/scene/ObjectTreeBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

using dv::Vector2;

// Loads whole screens from XML text and checks the live objects that result. Load parses the text,
// builds the tree into a new scene in steps, and hands that scene to the engine, returning the
// report that parsing and building share. Each test first requires a clean report, then looks
// objects up by name in the live scene. Values read straight from the data are in canvas units,
// while world rectangles are in screen pixels, and sizes set by layout are checked after a frame
// has run.
class InterfaceDataTest : public UiFixture {
protected:
    /// Builds the file into a scene and makes it the live one.
    dv::LoadReport Load(const char* xml) {
        dv::LoadReport report;
        dv::DataDocument doc;
        // A failed parse is recorded without stopping the function, so the caller still gets the
        // report and can show its first problem.
        EXPECT_TRUE(doc.Parse(xml, "Scenes/Hud.xml", report));
        auto scene = std::make_unique<dv::Scene>("Hud", false);
        dv::ObjectTreeBuilder builder(doc, *scene, report, dv::ObjectTreeBuilder::FileKind::Scene);
        // Step does a bounded amount of work and returns true once there is no more to do, so the
        // empty loop body is intended.
        while (!builder.Step(100)) {
        }
        // The build is finished before the scene goes live, so the engine takes over a complete
        // tree.
        builder.Finish();
        // Ownership passes to the engine here. The document and the builder are locals that end
        // with this function, so the scene has to stand without them.
        engine.ReplaceScene(std::move(scene));
        return report;
    }
};

TEST_F(InterfaceDataTest, ScreenWrittenAsDataReadsItsFieldsAndLaysItselfOut) {
    // The menu is written with height 0 and gets its real height from its layout group and fitter.
    // Its top-left anchor and pivot make it grow downward. The caption's tags are written as
    // entities, and the ring's fill amount is deliberately above 1.
    const auto report = Load(R"(<scene>
  <object name="Hud">
    <transform type="RectTransform"/>
    <component type="Canvas"><sortingOrder>3</sortingOrder></component>
    <component type="CanvasScaler">
      <uiScaleMode>ScaleWithScreenSize</uiScaleMode>
      <referenceResolution>640 360</referenceResolution>
    </component>
    <object name="Menu">
      <transform type="RectTransform">
        <anchorMin>0 1</anchorMin><anchorMax>0 1</anchorMax><pivot>0 1</pivot>
        <anchoredPosition>10 -10</anchoredPosition><sizeDelta>200 0</sizeDelta>
      </transform>
      <component type="VerticalLayoutGroup">
        <padding><left>4</left><right>4</right><top>4</top><bottom>4</bottom></padding>
        <spacing>2</spacing>
        <childForceExpandHeight>false</childForceExpandHeight>
      </component>
      <component type="ContentSizeFitter"><verticalFit>PreferredSize</verticalFit></component>
      <object name="BtnOk" id="ok">
        <transform type="RectTransform"/>
        <component type="Image" id="okImage"><color>#336699</color></component>
        <component type="LayoutElement"><preferredHeight>30</preferredHeight></component>
        <component type="Button"><targetGraphic ref="okImage"/><interactable>false</interactable></component>
        <object name="Caption">
          <transform type="RectTransform"><anchorMin>0 0</anchorMin><anchorMax>1 1</anchorMax><sizeDelta>0 0</sizeDelta></transform>
          <component type="Text">
            <text>&lt;b&gt;Ок&lt;/b&gt;</text><fontSize>18</fontSize><alignment>MiddleCenter</alignment>
            <raycastTarget>false</raycastTarget>
          </component>
        </object>
      </object>
      <object name="Ring">
        <transform type="RectTransform"/>
        <component type="Image">
          <type>Filled</type><fillMethod>Radial360</fillMethod><fillAmount>1.5</fillAmount>
        </component>
        <component type="LayoutElement"><preferredHeight>50</preferredHeight></component>
      </object>
    </object>
  </object>
</scene>)");
    // The streamed message is evaluated only when the check fails, so a clean report is never
    // indexed. A failure ends the test before the lookups below can meet missing objects.
    ASSERT_TRUE(report.Ok()) << report.Problems()[0].message;
    // The fitter and the groups do their work during the frame; the heights and screen rectangles
    // below depend on it.
    Frame();

    auto* hud = dv::GameObject::Find("Hud");
    ASSERT_NE(hud, nullptr);
    auto* canvas = hud->GetComponent<dv::Canvas>();
    EXPECT_EQ(canvas->sortingOrder, 3);
    EXPECT_NEAR(canvas->EffectiveScaleFactor(), 2.0f, 1e-5f); // 1280 wide over a 640 reference

    auto* menu = dv::RectTransform::Of(*dv::GameObject::Find("Menu"));
    EXPECT_EQ(menu->AnchoredPosition(), Vector2(10, -10));
    // Top padding 4, button 30, spacing 2, ring 50 and bottom padding 4 make 90 canvas units, or
    // 180 pixels at scale 2.
    EXPECT_NEAR(menu->GetRect().height, 4 + 30 + 2 + 50 + 4, 1e-3f);
    const dv::Rect menuOnScreen = menu->WorldRect(); // scaled by 2, from the screen's top-left
    // The anchored position (10, -10) doubles to 20 pixels in from the left and 20 down from the
    // top edge at 720; the width 200 doubles to 400.
    EXPECT_NEAR(menuOnScreen.xMin(), 20, 1e-3f);
    EXPECT_NEAR(menuOnScreen.yMax(), 720 - 20, 1e-3f);
    EXPECT_NEAR(menuOnScreen.width, 400, 1e-3f);

    auto* ok = dv::GameObject::Find("BtnOk");
    auto* button = ok->GetComponent<dv::Button>();
    EXPECT_FALSE(button->interactable);
    // The reference in the data names the image by its id, and it must bind to that very
    // component.
    EXPECT_EQ(button->targetGraphic.Get(), ok->GetComponent<dv::Image>());
    // The data gives no alpha, and the colour reads back as fully opaque.
    EXPECT_EQ(ok->GetComponent<dv::Image>()->color.ToHtmlRGBA(), "#336699FF");
    auto* caption = ok->GetTransform().Find("Caption")->GetGameObject().GetComponent<dv::Text>();
    EXPECT_EQ(caption->text, "<b>Ок</b>");
    EXPECT_EQ(caption->alignment, dv::TextAnchor::MiddleCenter);
    // The bold tags are markup and produce no glyphs, so just the two letters are left.
    EXPECT_EQ(caption->GetLayout().glyphs.size(), 2u);
    // The 1.5 in the data is limited to a full ring.
    EXPECT_EQ(dv::GameObject::Find("Ring")->GetComponent<dv::Image>()->FillAmount(), 1.0f);

    // The caption lets rays through to its button.
    std::vector<dv::RaycastResult> hits;
    // The caption is stretched over the whole button and drawn after it, so it would be the front
    // hit here if it were a ray target. The button is not interactable, yet its image still
    // catches the ray.
    events.RaycastAll(dv::RectTransform::Of(*ok)->WorldRect().center(), hits);
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits.front().gameObject.Get(), ok);
}

TEST_F(InterfaceDataTest, CopiesOfADataRowKeepTheirWidgetsWiredToThemselves) {
    // Scroll is 300 by 200 and Content hangs from its top edge with no height of its own. Row is
    // an inactive template placed outside Content, so it takes no space in the list.
    const auto report = Load(R"(<scene>
  <object name="Canvas">
    <transform type="RectTransform"/>
    <component type="Canvas"/>
    <object name="Scroll" id="scroll">
      <transform type="RectTransform"><sizeDelta>300 200</sizeDelta></transform>
      <component type="Image"/>
      <component type="RectMask2D"/>
      <component type="ScrollRect"><content ref="content"/><horizontal>false</horizontal></component>
      <object name="Content" id="content">
        <transform type="RectTransform"><anchorMin>0 1</anchorMin><anchorMax>1 1</anchorMax><pivot>0.5 1</pivot><sizeDelta>0 0</sizeDelta></transform>
        <component type="VerticalLayoutGroup"/>
        <component type="ContentSizeFitter"><verticalFit>PreferredSize</verticalFit></component>
      </object>
    </object>
    <object name="Row" active="false">
      <transform type="RectTransform"/>
      <component type="Image" id="rowImage"/>
      <component type="Button"><targetGraphic ref="rowImage"/></component>
      <component type="LayoutElement"><preferredHeight>40</preferredHeight></component>
    </object>
  </object>
</scene>)");
    ASSERT_TRUE(report.Ok()) << report.Problems()[0].message;
    auto* scroll = dv::GameObject::Find("Scroll")->GetComponent<dv::ScrollRect>();
    // Stops the test before the next line dereferences a reference that did not bind.
    ASSERT_NE(scroll->content.Get(), nullptr);
    EXPECT_EQ(scroll->content->GetGameObject().Name(), "Content");

    const dv::GameObject& rowTemplate =
        dv::GameObject::Find("Canvas")->GetTransform().Find("Row")->GetGameObject();
    std::vector<dv::GameObject*> rows;
    for (int i = 0; i < 3; ++i) {
        // Each copy becomes a child of the scroll content, so the layout group there picks it up.
        rows.push_back(dv::GameObject::Instantiate(rowTemplate, scroll->content.Get()));
        rows.back()->SetName("Row" + std::to_string(i));
        // The template is inactive, so a copy has to be switched on before it can take part in
        // layout.
        rows.back()->SetActive(true);
    }
    Frame();
    // Three rows of 40 with no spacing or padding make 120.
    EXPECT_NEAR(scroll->content->GetRect().height, 120, 1e-3f);
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        // In the template the button refers to an image on the same object. Copying has to point
        // that reference at the copy's image, or every row would tint the template.
        auto* button = rows[i]->GetComponent<dv::Button>();
        EXPECT_EQ(button->targetGraphic.Get(),
                  rows[i]->GetComponent<dv::Image>()); // its own, not the template's
        // Scroll is centred on a screen 720 high, so its top edge is at 360 + 100 = 460, and the
        // row tops come at 460, 420 and 380.
        EXPECT_NEAR(dv::RectTransform::Of(*rows[i])->WorldRect().yMax(), 460 - 40.0f * float(i), 1e-3f);
    }
}

} // namespace
