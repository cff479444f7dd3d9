#include "game/menu/SwfFileFunctions.h"
#include "swf/base/vqswf_log.h"
#include "swf/io/vq_file.h"
#include "swf/movie/movie_def_impl.h"
#include "swf/playback/player.h"
#include "tests/support/SwfFixtures.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
std::vector<std::string> s_lines;
void capture(bool, const char* text) { s_lines.push_back(text); }

struct TempFolder
{
	TempFolder()
	{
		char name[] = "/tmp/kv_game_swfXXXXXX";
		Path = mkdtemp(name) ? name : "";
	}
	~TempFolder() { std::system(("rm -rf '" + Path + "'").c_str()); }
	std::string write(const std::string& name, const std::string& bytes) const
	{
		const std::string path = Path + "/" + name;
		FILE* f = std::fopen(path.c_str(), "wb");
		std::fwrite(bytes.data(), 1, bytes.size(), f);
		std::fclose(f);
		return path;
	}
	std::string Path;
};
} // namespace

TEST(SwfFileFunctions, MoviesLoadThroughTheGamesFileFunctions)
{
	RegisterSwfFileFunctions();
	vqswf::register_log_callback(capture);
	TempFolder dir;
	const auto movies = kvtest::swfFixtureMovies();
	vqswf::smart_ptr<vqswf::player> p = new vqswf::player(nullptr);
	for (const auto& movie : movies)
	{
		if (movie.first.find("every_loader") == std::string::npos)
			continue;
		SCOPED_TRACE(movie.first);
		vqswf::smart_ptr<vqswf::movie_def_impl> m = p->create_movie(dir.write(movie.first, movie.second).c_str());
		ASSERT_TRUE(m);
		EXPECT_EQ(m->get_frame_count(), 2);
		EXPECT_EQ(m->get_loading_frame(), 2);
		EXPECT_EQ(m->get_loaded_bytes(), m->get_file_bytes());
		EXPECT_NE(m->get_character_def(20), nullptr);
	}

	// a file that cannot be opened comes back with its error set
	s_lines.clear();
	const std::string missing = dir.Path + "/missing.swf";
	EXPECT_EQ(p->create_movie(missing.c_str()), nullptr);
	EXPECT_EQ(s_lines, std::vector<std::string>{"error: file opener can't open '" + missing + "'\n"});
	vqswf::register_log_callback(vqswf::standard_logger);
}

TEST(SwfFileFunctions, SeekClearsTheEndOfFileAndReportsFailure)
{
	TempFolder dir;
	const std::string path = dir.write("data.bin", "0123456789");
	EXPECT_EQ(fs_open_func((dir.Path + "/none").c_str(), "rb"), nullptr);
	void* h = fs_open_func(path.c_str(), "rb");
	ASSERT_NE(h, nullptr);
	char buffer[16] = {};
	EXPECT_EQ(fs_read_func(buffer, 16, h), 10);
	EXPECT_TRUE(fs_get_eof_func(h));
	EXPECT_EQ(fs_seek_func(4, h), 0);
	EXPECT_FALSE(fs_get_eof_func(h));
	EXPECT_EQ(fs_tell_func(h), 4);
	EXPECT_EQ(fs_read_func(buffer, 2, h), 2);
	EXPECT_EQ(std::string(buffer, 2), "45");
	EXPECT_EQ(fs_seek_func(-1, h), -1);
	EXPECT_EQ(fs_seek_to_end_func(h), 0);
	EXPECT_EQ(fs_tell_func(h), 10);
	EXPECT_EQ(fs_write_func("x", 1, h), 0); // opened for reading
	EXPECT_EQ(fs_close_func(h), 0);

	void* w = fs_open_func((dir.Path + "/out.bin").c_str(), "wb");
	ASSERT_NE(w, nullptr);
	EXPECT_EQ(fs_write_func("abc", 3, w), 3);
	EXPECT_EQ(fs_close_func(w), 0);
}
