// Runs one fuzz target over every file of a corpus folder (and any files named),
// so that the saved corpus replays as an ordinary test under the sanitizers:
//   fuzz_replay <target> <folder or file>...
#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "fuzz/FuzzTargets.h"

namespace
{
//! The input being replayed, for the line a signal's end writes.
const char* volatile replaying = "";

//! SIGTERM or SIGINT ends the replay where it stands. The targets that start the
//! game's device would otherwise have SDL take them as a request to quit, which
//! only a frame loop reads: a replay that hangs in an input would never end.
void endOnSignal(int sig)
{
	const char* const head = "fuzz_replay: ended by a signal while replaying ";
	const char* const file = replaying;
	ssize_t ignored = write(2, head, std::strlen(head));
	ignored = write(2, file, std::strlen(file));
	ignored = write(2, "\n", 1);
	(void)ignored;
	// the default action ends the process as the signal would have
	std::signal(sig, SIG_DFL);
	std::raise(sig);
}

bool runFile(const kvfuzz::Target& target, const std::string& path)
{
	FILE* f = std::fopen(path.c_str(), "rb");
	if (!f)
	{
		std::fprintf(stderr, "cannot open %s\n", path.c_str());
		return false;
	}
	std::vector<uint8_t> bytes;
	uint8_t buf[65536];
	size_t n;
	while ((n = std::fread(buf, 1, sizeof(buf), f)) > 0)
		bytes.insert(bytes.end(), buf, buf + n);
	std::fclose(f);
	// an empty input is passed as a real zero-length buffer, as libFuzzer does
	replaying = path.c_str();
	target.run(bytes.empty() ? buf : bytes.data(), bytes.size());
	replaying = "";
	return true;
}

const kvfuzz::Target* findTarget(const char* name)
{
	for (const kvfuzz::Target* t = kvfuzz::targets; t->name; ++t)
		if (std::strcmp(t->name, name) == 0)
			return t;
	return nullptr;
}
} // namespace

int main(int argc, char** argv)
{
	// installed first: SDL installs its own only where none is set
	struct sigaction end = {};
	end.sa_handler = endOnSignal;
	sigemptyset(&end.sa_mask);
	for (int sig : {SIGTERM, SIGINT})
		sigaction(sig, &end, nullptr);
	const kvfuzz::Target* target = argc > 1 ? findTarget(argv[1]) : nullptr;
	if (!target)
	{
		std::fprintf(stderr, "usage: fuzz_replay <target> <corpus folder or file>...\n");
		if (argc > 1)
			std::fprintf(stderr, "no fuzz target named %s\n", argv[1]);
		return 1;
	}
	int files = 0;
	for (int i = 2; i < argc; ++i)
	{
		struct stat st;
		if (stat(argv[i], &st) != 0)
		{
			std::fprintf(stderr, "no such corpus: %s\n", argv[i]);
			return 1;
		}
		if (S_ISDIR(st.st_mode))
		{
			std::vector<std::string> names;
			if (DIR* d = opendir(argv[i]))
			{
				while (dirent* e = readdir(d))
					if (e->d_name[0] != '.')
						names.push_back(std::string(argv[i]) + "/" + e->d_name);
				closedir(d);
			}
			std::sort(names.begin(), names.end());
			for (const auto& p : names)
				files += runFile(*target, p) ? 1 : 0;
		}
		else
			files += runFile(*target, argv[i]) ? 1 : 0;
	}
	std::printf("replayed %d inputs\n", files);
	return 0;
}
