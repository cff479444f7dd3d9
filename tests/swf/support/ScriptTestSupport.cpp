#include "tests/swf/support/ScriptTestSupport.h"

#include "tools/writers/SwfWriter.h"

namespace kvtest
{

std::string scriptMovie(const std::vector<std::string>& frame_actions, const std::string& tags)
{
	std::string body = tags;
	for (const std::string& actions : frame_actions)
		body += swfDoAction(actions) + swfShowFrame();
	return swfMovie(body + swfTag(0, ""), false, 8, static_cast<int>(frame_actions.size()));
}

ScriptMovie::ScriptMovie(const std::string& actions, const std::string& tags)
    : ScriptMovie(std::vector<std::string>{actions}, tags)
{
}

ScriptMovie::ScriptMovie(const std::vector<std::string>& frame_actions, const std::string& tags)
{
	vqswf::movie_def_impl* def = Files.load("script.swf", scriptMovie(frame_actions, tags));
	if (!def)
		return;
	Root = def->create_instance();
	Files.Player->set_root(Root.get_ptr());
	movie()->do_actions();
}

vqswf::sprite_instance* ScriptMovie::movie() const
{
	return Root ? static_cast<vqswf::sprite_instance*>(Root->get_root_movie()) : nullptr;
}

vqswf::as_value ScriptMovie::var(const char* name) const
{
	return env()->get_variable(name, vqswf::array<vqswf::with_stack_entry>());
}

std::vector<std::string> ScriptMovie::traces() const
{
	std::vector<std::string> out;
	for (const SwfLog::Line& line : Log.lines())
		if (!line.error)
			out.push_back(line.text.size() && line.text.back() == '\n' ? line.text.substr(0, line.text.size() - 1)
			                                                          : line.text);
	return out;
}

} // namespace kvtest
