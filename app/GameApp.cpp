// Game start-up glue: filled in by the runtime.
