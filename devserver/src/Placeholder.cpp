namespace velmora::devserver { int placeholder() { return 0; } }
