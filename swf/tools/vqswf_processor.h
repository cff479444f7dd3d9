#ifndef VQSWF_TOOLS_VQSWF_PROCESSOR_H_INCLUDED
#define VQSWF_TOOLS_VQSWF_PROCESSOR_H_INCLUDED

// The preprocessor: loads movies, plays each through once so that its shapes
// are flattened, and on request writes their shape cache files.

namespace vqswf
{

class root;
class vq_file;

//! The command line of the preprocessor; 0 after a successful run. Failures
//! and the help text end the process with status 1.
int main(int argc, char** argv);

namespace processor
{

//! A file over path opened "rb".
vq_file* file_opener(const char* path);

//! Errors to standard error (and first to standard output when verbose),
//! other messages to standard output only when verbose.
void log_callback(bool error, const char* message);

//! Plays the root from its current frame to the movie's last one, kicking a
//! stopped movie on and giving up on one that stalls.
void play_through(root* r);

} // namespace processor
} // namespace vqswf

#endif
