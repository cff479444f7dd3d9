#ifndef KV_TESTS_SWF_STDIO_FILE_FUNCTIONS_H_INCLUDED
#define KV_TESTS_SWF_STDIO_FILE_FUNCTIONS_H_INCLUDED

// Registers C stdio functions as the application's file functions behind the
// player's by-path files, as the game does with its own at start-up.
void registerStdioFileFunctions();
//! Opens asked of them so far in this process.
int stdioFileOpens();

#endif
