#ifndef KV_TESTS_SUPPORT_SEEDFILE_H_INCLUDED
#define KV_TESTS_SUPPORT_SEEDFILE_H_INCLUDED

// Writes one seed of a fuzz target's saved corpus, for the seed generators run
// from the repository root.

#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace kvtest
{

//! fuzz/corpus/<target>/<name>, its folders made as needed; false (and a line on
//! stderr) when the file cannot be written whole.
inline bool writeSeedFile(const std::string& target, const std::string& name, const std::vector<uint8_t>& bytes)
{
	mkdir("fuzz/corpus", 0755);
	const std::string folder = "fuzz/corpus/" + target;
	mkdir(folder.c_str(), 0755);
	const std::string path = folder + "/" + name;
	FILE* f = std::fopen(path.c_str(), "wb");
	const bool ok = f && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
	if (f)
		std::fclose(f);
	if (!ok)
		std::fprintf(stderr, "cannot write %s\n", path.c_str());
	return ok;
}

} // namespace kvtest

#endif
