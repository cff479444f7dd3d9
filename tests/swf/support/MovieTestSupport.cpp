#include "tests/swf/support/MovieTestSupport.h"

#include "swf/base/vqswf_log.h"
#include "swf/io/vq_file.h"
#include "tests/swf/support/StdioFileFunctions.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace kvtest
{

namespace
{
std::vector<SwfLog::Line>& captured()
{
	static std::vector<SwfLog::Line> lines;
	return lines;
}

void capture(bool error, const char* text) { captured().push_back({error, text}); }

vqswf::vq_file* openByPath(const char* path) { return new vqswf::vq_file(path, "rb"); }
} // namespace

SwfLog::SwfLog()
{
	captured().clear();
	vqswf::register_log_callback(capture);
}

SwfLog::~SwfLog()
{
	vqswf::register_log_callback(vqswf::standard_logger);
	captured().clear();
}

const std::vector<SwfLog::Line>& SwfLog::lines() const { return captured(); }

int SwfLog::count(const std::string& text) const
{
	int n = 0;
	for (const Line& l : captured())
		n += l.text == text;
	return n;
}

int SwfLog::countContaining(const std::string& part) const
{
	int n = 0;
	for (const Line& l : captured())
		n += l.text.find(part) != std::string::npos;
	return n;
}

void SwfLog::clear() { captured().clear(); }

TempDir::TempDir()
{
	char name[] = "/tmp/kv_swf_movieXXXXXX";
	if (mkdtemp(name))
		Path = name;
}

TempDir::~TempDir()
{
	if (!Path.empty())
		std::system(("rm -rf '" + Path + "'").c_str());
}

std::string TempDir::write(const std::string& name, const std::string& bytes) const
{
	const std::string path = Path + "/" + name;
	FILE* f = std::fopen(path.c_str(), "wb");
	EXPECT_NE(f, nullptr) << path;
	if (f)
	{
		EXPECT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
		std::fclose(f);
	}
	return path;
}

void registerMovieOpener()
{
	registerStdioFileFunctions();
	vqswf::register_file_opener_callback(openByPath);
}

MovieFiles::MovieFiles()
    : Player(new vqswf::player(nullptr))
{
	registerMovieOpener();
}

MovieFiles::~MovieFiles() {}

vqswf::movie_def_impl* MovieFiles::load(const std::string& name, const std::string& bytes)
{
	return Player->create_movie(Dir.write(name, bytes).c_str());
}

RecordingTarget::RecordingTarget(vqswf::player* owner, vqswf::movie_definition_sub* def)
    : vqswf::sprite_instance(owner, def, nullptr, nullptr, -1)
{
}

void RecordingTarget::add_display_object(uint16_t character_id, const vqswf::vq_string& name,
                                         const vqswf::array<vqswf::swf_event*>& events, int depth,
                                         bool replace_if_depth_is_occupied, const vqswf::cxform* color_transform,
                                         const vqswf::matrix* mat, const vqswf::effect* eff, float ratio,
                                         uint16_t clip_depth)
{
	DisplayCall c;
	c.kind = DisplayCall::ADD;
	c.character_id = character_id;
	c.name = name.c_str();
	for (int i = 0; i < events.size(); ++i)
		c.events.push_back(events[i]);
	c.depth = depth;
	c.replace_if_occupied = replace_if_depth_is_occupied;
	c.cx = color_transform;
	c.mat = mat;
	c.eff = eff;
	c.ratio = ratio;
	c.clip_depth = clip_depth;
	Calls.push_back(c);
}

void RecordingTarget::move_display_object(int depth, const vqswf::cxform* color_transform, const vqswf::matrix* mat,
                                          const vqswf::effect* eff, float ratio, uint16_t clip_depth)
{
	DisplayCall c;
	c.kind = DisplayCall::MOVE;
	c.depth = depth;
	c.cx = color_transform;
	c.mat = mat;
	c.eff = eff;
	c.ratio = ratio;
	c.clip_depth = clip_depth;
	Calls.push_back(c);
}

void RecordingTarget::replace_display_object(uint16_t character_id, const vqswf::vq_string& name, int depth,
                                             const vqswf::cxform* color_transform, const vqswf::matrix* mat,
                                             const vqswf::effect* eff, float ratio, uint16_t clip_depth)
{
	DisplayCall c;
	c.kind = DisplayCall::REPLACE;
	c.character_id = character_id;
	c.name = name.c_str();
	c.depth = depth;
	c.cx = color_transform;
	c.mat = mat;
	c.eff = eff;
	c.ratio = ratio;
	c.clip_depth = clip_depth;
	Calls.push_back(c);
}

void RecordingTarget::remove_display_object(int depth, int character_id)
{
	DisplayCall c;
	c.kind = DisplayCall::REMOVE;
	c.depth = depth;
	c.character_id = character_id;
	Calls.push_back(c);
}

void RecordingTarget::set_background_color(const vqswf::rgba& color)
{
	DisplayCall c;
	c.kind = DisplayCall::BACKGROUND;
	c.color = color;
	Calls.push_back(c);
}

} // namespace kvtest
