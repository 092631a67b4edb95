// Keeps the start-up library non-empty while it grows.
