// Packs a content folder into a bundle file.
int main() { return 0; }
