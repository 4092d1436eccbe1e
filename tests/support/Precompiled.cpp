// Compiles the test programs' shared precompiled headers; holds nothing of its own.
