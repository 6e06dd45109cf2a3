"""The builders of the game's scene files, by scene kind; tools/make_scenes.py puts them together."""
