#ifndef KV_TESTS_SWF_SCRIPT_TEST_SUPPORT_H_INCLUDED
#define KV_TESTS_SWF_SCRIPT_TEST_SUPPORT_H_INCLUDED

// Script tests run assembled actions in real movies: written by the SWF
// writer, read by the player's loader and played by its root.

#include "swf/playback/root.h"
#include "swf/playback/sprite_instance.h"
#include "swf/script/as_environment.h"
#include "swf/script/as_value.h"
#include "tests/swf/support/MovieTestSupport.h"

#include <string>
#include <vector>

namespace kvtest
{

//! A movie of one DoAction per frame (extra tags before each frame's actions).
std::string scriptMovie(const std::vector<std::string>& frame_actions, const std::string& tags = "");

//! A played script movie: loaded, instantiated, frame 0's actions run.
struct ScriptMovie
{
	explicit ScriptMovie(const std::string& actions, const std::string& tags = "");
	explicit ScriptMovie(const std::vector<std::string>& frame_actions, const std::string& tags = "");

	vqswf::sprite_instance* movie() const;
	vqswf::as_environment* env() const { return movie()->get_environment(); }
	//! A variable of the root movie's environment, by name or path.
	vqswf::as_value var(const char* name) const;
	std::string text(const char* name) const { return var(name).to_string(); }
	double number(const char* name) const { return var(name).to_number(); }
	//! What the scripts traced, in order, without the newlines.
	std::vector<std::string> traces() const;

	SwfLog Log;
	MovieFiles Files;
	vqswf::smart_ptr<vqswf::root> Root;
};

} // namespace kvtest

#endif
