// Runs a fuzz target over every file of a corpus folder (and any files named),
// so that the saved corpus replays as an ordinary test under the sanitizers.
#include <cstdint>
#include <cstdio>
#include <dirent.h>
#include <string>
#include <sys/stat.h>
#include <vector>
#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace
{
bool runFile(const std::string& path)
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
	LLVMFuzzerTestOneInput(bytes.empty() ? buf : bytes.data(), bytes.size());
	return true;
}
} // namespace

int main(int argc, char** argv)
{
	int files = 0;
	for (int i = 1; i < argc; ++i)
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
				files += runFile(p) ? 1 : 0;
		}
		else
			files += runFile(argv[i]) ? 1 : 0;
	}
	std::printf("replayed %d inputs\n", files);
	return 0;
}
