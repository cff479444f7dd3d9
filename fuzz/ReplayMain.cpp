// Runs one fuzz target over every file of a corpus folder (and any files named),
// so that the saved corpus replays as an ordinary test under the sanitizers:
//   fuzz_replay <target> <folder or file>...
#include <cstdint>
#include <cstdio>
#include <dirent.h>
#include <string>
#include <sys/stat.h>
#include <vector>
#include <algorithm>
#include <cstring>

#include "fuzz/FuzzTargets.h"

namespace
{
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
	target.run(bytes.empty() ? buf : bytes.data(), bytes.size());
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
