#ifndef KV_TESTS_E2E_BUILTPACK_H_INCLUDED
#define KV_TESTS_E2E_BUILTPACK_H_INCLUDED

// The game's content pack for the tests that lay it out as the game finds it. Making the pack
// costs seconds of CPU under the sanitizers, and nearly every end-to-end test needs one of its
// own (the games write their saves into it, some tests damage its files): the build makes it
// once, before this program (KV_CONTENT_PACK_DIR, a folder that only the build writes into), and
// a test takes a copy. ContentPack.ItsProgramWritesTheSameBytesEveryRunAndTellsItsSizeAndTime
// checks that folder against a pack made in its own process, so a stale pack is seen. A test
// program run where that folder is missing (away from its build tree) makes the pack itself.

#include "tools/content/ContentPack.h"
#include "tools/writers/ArchiveWriter.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <string>

namespace kvtest
{

namespace builtpack
{

//! The pack made in this process, at the first call: for a program with no build's pack.
inline const kvcontent::ContentPack& madePack()
{
	static const kvcontent::ContentPack pack;
	return pack;
}

//! Makes folder and the folders above it that are missing.
inline bool makeFolders(const std::string& folder, std::string& error)
{
	for (size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1))
	{
		const std::string part = folder.substr(0, slash);
		if (!part.empty() && mkdir(part.c_str(), 0755) != 0 && errno != EEXIST)
		{
			error = "cannot make the folder " + part + ": " + std::strerror(errno);
			return false;
		}
		if (slash == std::string::npos)
			return true;
	}
}

//! Every file below from/prefix, by its path from from, with its bytes.
inline bool readTree(const std::string& from, const std::string& prefix, std::map<std::string, std::string>& files,
	std::string& error)
{
	const std::string folder = prefix.empty() ? from : from + "/" + prefix;
	DIR* dir = opendir(folder.c_str());
	if (!dir)
	{
		error = "cannot read the folder " + folder + ": " + std::strerror(errno);
		return false;
	}
	bool ok = true;
	while (dirent* e = readdir(dir))
	{
		const std::string name = e->d_name;
		if (name == "." || name == "..")
			continue;
		const std::string path = prefix.empty() ? name : prefix + "/" + name;
		struct stat info;
		if (stat((from + "/" + path).c_str(), &info) != 0)
		{
			error = "cannot read " + from + "/" + path + ": " + std::strerror(errno);
			ok = false;
			break;
		}
		if (S_ISDIR(info.st_mode))
			ok = readTree(from, path, files, error);
		else
			files[path] = readFileBytes(from + "/" + path);
		if (!ok)
			break;
	}
	closedir(dir);
	return ok;
}

} // namespace builtpack

//! The folder of the pack the build made, or empty where there is none.
inline std::string builtPackFolder()
{
#ifdef KV_CONTENT_PACK_DIR
	const std::string folder = KV_CONTENT_PACK_DIR;
	struct stat info;
	if (stat((folder + "/" + kvcontent::ResourceTablePath).c_str(), &info) == 0)
		return folder;
#endif
	return std::string();
}

//! Every file of the pack by its path from the pack's folder, with its bytes.
inline std::map<std::string, std::string> contentPackFiles()
{
	std::map<std::string, std::string> files;
	const std::string built = builtPackFolder();
	std::string error;
	if (!built.empty() && builtpack::readTree(built, "", files, error))
		return files;
	files.clear();
	for (const kvcontent::ContentPack::File& f : builtpack::madePack().files())
		files[f.path] = f.bytes;
	return files;
}

//! Puts the content pack in folder (made, with the folders above it, when missing): the build's,
//! copied, or where the build made none, the pack made here. False, with the reason in error,
//! when it cannot.
inline bool putContentPack(const std::string& folder, std::string* error = nullptr)
{
	std::string why;
	const std::string built = builtPackFolder();
	if (built.empty())
	{
		if (builtpack::madePack().write(folder, &why))
			return true;
	}
	else
	{
		std::map<std::string, std::string> files;
		bool ok = builtpack::makeFolders(folder, why) && builtpack::readTree(built, "", files, why);
		for (auto f = files.begin(); ok && f != files.end(); ++f)
		{
			const std::string path = folder + "/" + f->first;
			ok = builtpack::makeFolders(path.substr(0, path.rfind('/')), why);
			if (ok && !writeFileBytes(path, f->second))
			{
				why = "cannot write " + path + ": " + std::strerror(errno);
				ok = false;
			}
		}
		if (ok)
			return true;
	}
	if (error)
		*error = why;
	return false;
}

} // namespace kvtest

#endif
