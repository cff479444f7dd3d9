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
inline bool writeSeedFile(const std::string& target, const std::string& name, const void* bytes, size_t size)
{
	mkdir("fuzz/corpus", 0755);
	const std::string folder = "fuzz/corpus/" + target;
	mkdir(folder.c_str(), 0755);
	const std::string path = folder + "/" + name;
	FILE* f = std::fopen(path.c_str(), "wb");
	bool ok = f && std::fwrite(bytes, 1, size, f) == size;
	// the last bytes reach the file only at the close
	if (f && std::fclose(f) != 0)
		ok = false;
	if (!ok)
		std::fprintf(stderr, "cannot write %s (run from the repository root)\n", path.c_str());
	return ok;
}
inline bool writeSeedFile(const std::string& target, const std::string& name, const std::vector<uint8_t>& bytes)
{
	return writeSeedFile(target, name, bytes.data(), bytes.size());
}
inline bool writeSeedFile(const std::string& target, const std::string& name, const std::string& bytes)
{
	return writeSeedFile(target, name, bytes.data(), bytes.size());
}

} // namespace kvtest

#endif
