// The owner of the test binaries' shared precompiled header: built with the
// same flags as every test, so each test can reuse its header.
int main() { return 0; }
