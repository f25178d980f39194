// Game data file writer.
