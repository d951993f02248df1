/*
 * Reads single attributes out of encrypted save files and checks both the values and the failures.
 * Each test writes its own files into a fresh folder, normally encrypted under the phrase in
 * force, then calls one of two lookups. GetValueFromXML searches by element name alone and answers
 * a missing file with empty text. getValueFromSingleNode takes a path below the section element
 * plus a child name, and treats a missing file as an error.
 */
#include "core/XML.h"

#include "core/ProtectionManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;
using Duskvane::ProtectionManager;
using Duskvane::XML;

namespace {

// A save-shaped document: the same element names at several depths, in a known document order.
constexpr const char* saveDocument = R"(<?xml version="1.0" encoding="utf-8"?>
<section>
  <version value="0.1.03" />
  <world>
    <main loc="l1_vilage" jump="1" />
  </world>
  <locations>
    <l2_forest>
      <params><item name="first" count="1" /></params>
    </l2_forest>
    <l3_swamp>
      <params><item name="second" count="2" /><item name="ignored" /></params>
    </l3_swamp>
  </locations>
  <player>
    <params><item name="last" count="3" /></params>
  </player>
</section>)";

class XMLFiles : public ::testing::Test {
protected:
    void SetUp() override {
        static int counter = 0;
        // The process id separates test programs running at the same time, and the counter
        // separates the tests within one process.
        dir = fs::temp_directory_path() /
              ("dv_xml_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path WritePlain(const std::string& name, const std::string& text) {
        fs::path file = dir / name;
        // The temporary stream closes at the end of the statement, so the file is complete before
        // a lookup opens it.
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }
    fs::path WriteEncrypted(const std::string& name, const std::string& text) {
        return WritePlain(name, ProtectionManager::Encrypt(text));
    }

    // Turns a thrown XML::Error into its reason so that it can be compared. Exceptions of other
    // types pass through and fail the test.
    static XML::Failure FailureOf(const std::function<void()>& call) {
        try {
            call();
        } catch (const XML::Error& e) {
            return e.Why();
        }
        ADD_FAILURE() << "no XML::Error thrown";
        // A value is needed after the recorded failure. No test here expects Unreadable, so the
        // caller's comparison fails as well.
        return XML::Failure::Unreadable;
    }

    fs::path dir;
};

// Encrypts under another pass phrase for as long as it lives.
class OtherKey {
public:
    OtherKey() {
        // The text is copied at once, because the pointer from getenv may become invalid when
        // setenv changes the variable.
        if (const char* old = std::getenv("DUSKVANE_SAVE_KEY")) previous = old;
        ::setenv("DUSKVANE_SAVE_KEY", "SomeOtherPassPhraseAbc", 1);
    }
    ~OtherKey() {
        // A variable that was not set before has to be removed again, since setting it to empty
        // text would leave a different state.
        if (previous)
            ::setenv("DUSKVANE_SAVE_KEY", previous->c_str(), 1);
        else
            ::unsetenv("DUSKVANE_SAVE_KEY");
    }

private:
    std::optional<std::string> previous;
};

TEST_F(XMLFiles, GetValueFromXMLReadsTheFirstElementOfThatNameInDocumentOrder) {
    const fs::path save = WriteEncrypted("save.xml", saveDocument);
    EXPECT_EQ(XML::GetValueFromXML(save, "version", "value"), "0.1.03");
    EXPECT_EQ(XML::GetValueFromXML(save, "main", "loc"), "l1_vilage");
    // Depth first: the forest's item comes before the player's, though the player's is shallower.
    EXPECT_EQ(XML::GetValueFromXML(save, "item", "name"), "first");
}

TEST_F(XMLFiles, GetValueFromXMLGivesEmptyTextForAMissingFileOrElement) {
    EXPECT_EQ(XML::GetValueFromXML(dir / "nothing.xml", "version", "value"), "");
    const fs::path save = WriteEncrypted("save.xml", saveDocument);
    EXPECT_EQ(XML::GetValueFromXML(save, "missing", "value"), "");
}

TEST_F(XMLFiles, GetValueFromXMLFailsOnAnElementWithoutTheAttribute) {
    const fs::path save = WriteEncrypted("save.xml", saveDocument);
    // The element exists but lacks the attribute, which is an error, unlike the missing element in
    // the test before.
    EXPECT_EQ(FailureOf([&] { XML::GetValueFromXML(save, "version", "other"); }),
              XML::Failure::MissingAttribute);
}

TEST_F(XMLFiles, DamagedFilesFailWithTheirReasonAndTheFileName) {
    const fs::path plain = WritePlain("plain.xml", saveDocument);
    const fs::path notXml = WriteEncrypted("notxml.xml", "<section><world></section>");
    fs::path otherKey;
    {
        // The key lives just for this block. The old phrase is back before the file is read, and
        // that mismatch is what makes it undecryptable.
        OtherKey key;
        otherKey = WriteEncrypted("otherkey.xml", saveDocument);
    }
    struct Case {
        fs::path file;
        XML::Failure failure;
    };
    // Each file breaks at a different stage: plain XML stops at the Base64 step on its '<', the
    // foreign key at decryption, and the unclosed world element at parsing.
    for (const Case& c : {Case{plain, XML::Failure::NotBase64}, Case{notXml, XML::Failure::NotXml},
                          Case{otherKey, XML::Failure::NotDecrypted}}) {
        SCOPED_TRACE(c.file.filename().string());
        EXPECT_EQ(FailureOf([&] { XML::GetValueFromXML(c.file, "version", "value"); }), c.failure);
        EXPECT_EQ(FailureOf([&] { XML::getValueFromSingleNode(c.file, "/world", "main", "loc"); }),
                  c.failure);
        try {
            XML::GetValueFromXML(c.file, "version", "value");
        } catch (const XML::Error& e) {
            EXPECT_NE(std::string(e.what()).find(c.file.filename().string()), std::string::npos) << e.what();
        }
    }
}

TEST_F(XMLFiles, GetValueFromSingleNodeSelectsAtAnyDepthBelowSection) {
    const fs::path save = WriteEncrypted("save.xml", saveDocument);
    EXPECT_EQ(XML::getValueFromSingleNode(save, "/world", "main", "loc"), "l1_vilage");
    EXPECT_EQ(XML::getValueFromSingleNode(save, "/world", "main", "jump"), "1");
}

TEST_F(XMLFiles, GetValueFromSingleNodeTakesTheFirstChildOfEachSelectionAndTheLastSelectionWins) {
    const fs::path save = WriteEncrypted("save.xml", saveDocument);
    // Three <params> are selected; each one's first <item> is read, the player's comes last.
    EXPECT_EQ(XML::getValueFromSingleNode(save, "/params", "item", "name"), "last");
    // With the longer path just the swamp's params is selected, so its first item decides.
    EXPECT_EQ(XML::getValueFromSingleNode(save, "/l3_swamp/params", "item", "name"), "second");
}

TEST_F(XMLFiles, GetValueFromSingleNodeWithNoMatchingElementGivesEmptyText) {
    const fs::path save = WriteEncrypted("save.xml", saveDocument);
    // When nothing matches the path the answer is empty text. The MissingChild failure in the next
    // test needs a selected element that lacks the child.
    EXPECT_EQ(XML::getValueFromSingleNode(save, "/slots", "slot", "id"), "");
}

TEST_F(XMLFiles, GetValueFromSingleNodeFailsOnAMissingFileChildOrAttribute) {
    const fs::path save = WriteEncrypted("save.xml", saveDocument);
    EXPECT_EQ(FailureOf([&] { XML::getValueFromSingleNode(dir / "nothing.xml", "/world", "main", "loc"); }),
              XML::Failure::FileNotFound);
    EXPECT_EQ(FailureOf([&] { XML::getValueFromSingleNode(save, "/world", "other", "loc"); }),
              XML::Failure::MissingChild);
    // The swamp's second <item> has no count, but only first children are read; the player's has one.
    EXPECT_EQ(XML::getValueFromSingleNode(save, "/params", "item", "count"), "3");
    EXPECT_EQ(FailureOf([&] { XML::getValueFromSingleNode(save, "/params", "item", "weight"); }),
              XML::Failure::MissingAttribute);
    // The unclosed bracket makes the path itself malformed, which is reported apart from a valid
    // path that selects nothing.
    EXPECT_EQ(FailureOf([&] { XML::getValueFromSingleNode(save, "/world[", "main", "loc"); }),
              XML::Failure::BadPath);
}

} // namespace
