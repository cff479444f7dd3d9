#include "game/io/FileManager.h"

#include "engine/core/ruvCheckedSize.h"
#include "game/io/AppServices.h"
#include "game/io/BufferStream.h"
#include "game/io/DataStream.h"
#include "game/io/FileStream.h"
#include "game/memory/GameLimits.h"
#include "game/memory/Logger.h"
#include "game/memory/MemoryHooks.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

FileManager* FileManager::s_mgr = nullptr;

// The binary searches by key (found by argument lookup, so not in the unnamed namespace).
static bool operator<(const FileManager::SIDEntryMap& e, FileManager::CharEtoile key)
{
	return std::strcmp(e.shortName, key.text) < 0;
}

static bool operator<(const FileManager::File& f, FileManager::CharEtoile key)
{
	return std::strcmp(f.shortName, key.text) < 0;
}

namespace
{
const char* resourcePath(const char* name)
{
	return AppServices::s_instance ? AppServices::s_instance->GetResourcePath(name) : name;
}

// Folder order: byte-wise over the shorter name, then the shorter first.
bool folderLess(const char* a, int aLength, const char* b, int bLength)
{
	const int c = std::memcmp(a, b, (size_t)std::min(aLength, bLength));
	return c != 0 ? c < 0 : aLength < bLength;
}

void sortFolder(FileManager::Folder& folder)
{
	std::sort(folder.files.begin(), folder.files.end(),
		[](const FileManager::File& a, const FileManager::File& b) { return std::strcmp(a.shortName, b.shortName) < 0; });
	std::sort(folder.folders.begin(), folder.folders.end(),
		[](const FileManager::Folder& a, const FileManager::Folder& b) {
			return folderLess(a.name, a.nameLength, b.name, b.nameLength);
		});
	for (FileManager::Folder& sub : folder.folders)
		sortFolder(sub);
}

// The files of a sorted run whose short names begin with prefix.
template <class T>
std::pair<const T*, const T*> prefixRange(const T* begin, const T* end, const char* prefix)
{
	const FileManager::CharEtoile key = {prefix};
	const T* first = std::lower_bound(begin, end, key);
	const size_t n = std::strlen(prefix);
	const T* last = first;
	while (last != end && std::strncmp(last->shortName, prefix, n) == 0)
		++last;
	return std::make_pair(first, last);
}
} // namespace

FileManager::Folder* FileManager::Folder::HasFolder(const char* folderName, int length)
{
	for (Folder& f : folders)
		if (f.nameLength == length && std::memcmp(f.name, folderName, (size_t)length) == 0)
			return &f;
	return nullptr;
}

FileManager::Folder* FileManager::Folder::OpenFolder(const char* folderName, int length, bool create)
{
	if (Folder* f = HasFolder(folderName, length))
		return f;
	if (!create)
		return nullptr;
	folders.emplace_back();
	folders.back().name = folderName;
	folders.back().nameLength = length;
	return &folders.back();
}

FileManager::FileManager() : Count(0), Mappings(nullptr) {}

FileManager::FileManager(bool) : FileManager()
{
	const char* path = resourcePath("data/Res.array");
	int size = 0;
	void* block = FileStream::Load(path, &size);
	const bool built = block && build(block, size);
	FileStream::Unload(block);
	if (!built)
	{
		// said once, on standard error, whether or not the log has a receiver
		std::fprintf(stderr, "FileManager: cannot read the resource table %s\n", path);
		std::exit(EXIT_FAILURE);
	}
}

FileManager::~FileManager()
{
	for (int i = 0; i < Count; ++i)
	{
		CustomFree(Mappings[i].path);
		CustomFree(Mappings[i].shortName);
	}
	CustomFree(Mappings);
}

FileManager* FileManager::FromBlock(const void* data, int size)
{
	FileManager* mgr = new FileManager();
	if (!mgr->build(data, size))
	{
		delete mgr;
		return nullptr;
	}
	return mgr;
}

bool FileManager::build(const void* data, int size)
{
	BufferStream buffer(BufferStream::MODE_READ, size, const_cast<void*>(data));
	DataStream in(buffer, DataStream::ENDIAN_BIG);
	// every entry holds at least its two lengths
	const int n = in.Remaining() >= 4 ? in.ReadInt() : -1;
	if (!ruv::core::CheckedSize(n, (ruv::u64)in.Remaining()).mul(8).ok())
	{
		logger::error("FileManager: the resource table announces %d entries in %d bytes\n", n, size);
		return false;
	}
	if (n > 0)
	{
		Mappings = (Mapping*)CustomAlloc((unsigned)n * sizeof(Mapping));
		if (!Mappings)
			return false;
	}
	Index.reserve((size_t)n);
	for (int i = 0; i < n; ++i)
	{
		Mapping& m = Mappings[i];
		m.path = in.ReadAndAllocateString();
		m.shortName = in.ReadAndAllocateString();
		Count = i + 1;
		if (!m.path || !m.shortName)
		{
			logger::error("FileManager: entry %d of the resource table is empty or cut\n", i);
			return false;
		}
		Index.push_back({m.shortName, i});

		Folder* folder = &Root;
		const char* rest = m.path;
		int depth = 0;
		while (const char* slash = std::strchr(rest, '/'))
		{
			if (++depth > gamelimits::MaxFolderDepth)
			{
				logger::error("FileManager: the path of entry %d is too deep\n", i);
				return false;
			}
			folder = folder->OpenFolder(rest, (int)(slash - rest), true);
			rest = slash + 1;
		}
		folder->files.push_back({rest, m.shortName, i});
	}
	sortFolder(Root);
	std::sort(Index.begin(), Index.end(),
		[](const SIDEntryMap& a, const SIDEntryMap& b) { return std::strcmp(a.shortName, b.shortName) < 0; });
	Loads.assign((size_t)n, LoadRecord{0, nullptr, 0, false});
	return true;
}

void FileManager::Init()
{
	s_mgr = new FileManager(false);
}

void FileManager::InitArgMapping()
{
	Init();
}

void FileManager::Destroy()
{
	delete s_mgr;
	s_mgr = nullptr;
}

bool FileManager::validId(int id, const char* query) const
{
	if (id >= 0 && id < Count)
		return true;
	logger::error("FileManager::%s: no resource %d\n", query, id);
	return false;
}

const char* FileManager::_GetName(int id) const
{
	return validId(id, "_GetName") ? Mappings[id].shortName : nullptr;
}

const char* FileManager::_GetDvdName(int id) const
{
	return validId(id, "_GetDvdName") ? Mappings[id].path : nullptr;
}

const FileManager::Mapping* FileManager::_GetMapping(int id) const
{
	return validId(id, "_GetMapping") ? &Mappings[id] : nullptr;
}

int FileManager::_GetFileSize(int id) const
{
	return validId(id, "_GetFileSize") ? Loads[(size_t)id].size : 0;
}

char* FileManager::_GetDvdFolder(int id, char* buffer, int size) const
{
	if (!validId(id, "_GetDvdFolder") || !buffer || size <= 0)
		return nullptr;
	const char* path = Mappings[id].path;
	const char* slash = std::strrchr(path, '/');
	int n = slash ? (int)(slash - path) : 0;
	if (n > size - 1)
		n = size - 1;
	std::memcpy(buffer, path, (size_t)n);
	buffer[n] = 0;
	return buffer;
}

int FileManager::_GetId(const char* shortName) const
{
	const CharEtoile key = {shortName};
	std::vector<SIDEntryMap>::const_iterator it = std::lower_bound(Index.begin(), Index.end(), key);
	if (it != Index.end() && std::strcmp(it->shortName, shortName) == 0)
		return it->id;
	return -1;
}

int FileManager::_GetShortestIdFromPrefix(const char* prefix) const
{
	const SIDEntryMap* begin = Index.data();
	std::pair<const SIDEntryMap*, const SIDEntryMap*> range = prefixRange(begin, begin + Index.size(), prefix);
	int best = -1;
	size_t bestLength = 0;
	for (const SIDEntryMap* e = range.first; e != range.second; ++e)
	{
		const size_t length = std::strlen(e->shortName);
		if (best < 0 || length < bestLength)
		{
			best = e->id;
			bestLength = length;
		}
	}
	return best;
}

int FileManager::_GetIdFromDvdName(const char* path) const
{
	for (int i = 0; i < Count; ++i)
		if (std::strcmp(Mappings[i].path, path) == 0)
			return i;
	return -1;
}

void FileManager::StringToShortName(char* text)
{
	for (; *text; ++text)
	{
		if (*text == '.')
			*text = '_';
		else if (*text >= 'A' && *text <= 'Z')
			*text = (char)(*text - 'A' + 'a');
	}
}

const FileManager::Folder& FileManager::_GetFolder(const char* path) const
{
	static const Folder empty;
	const Folder* folder = &Root;
	if (!path || !*path)
		return *folder;
	for (;;)
	{
		const char* slash = std::strchr(path, '/');
		const int length = slash ? (int)(slash - path) : (int)std::strlen(path);
		std::vector<Folder>::const_iterator it = std::lower_bound(folder->folders.begin(), folder->folders.end(), path,
			[length](const Folder& f, const char* name) { return folderLess(f.name, f.nameLength, name, length); });
		if (it == folder->folders.end() || it->nameLength != length || std::memcmp(it->name, path, (size_t)length) != 0)
			return empty;
		folder = &*it;
		if (!slash)
			return *folder;
		path = slash + 1;
	}
}

int FileManager::_GetResIdsFromDvdFolder(const char* folder, int* ids, int capacity) const
{
	const Folder& f = _GetFolder(folder);
	if (!ids)
		return (int)f.files.size();
	int n = 0;
	for (const File& file : f.files)
	{
		if (n >= capacity)
			break;
		ids[n++] = file.id;
	}
	return n;
}

int FileManager::_GetResIdsFromDvdFolderAndPrefix(const char* folder, const char* prefix, int* ids, int capacity) const
{
	const Folder& f = _GetFolder(folder);
	const File* begin = f.files.data();
	std::pair<const File*, const File*> range = prefixRange(begin, begin + f.files.size(), prefix);
	if (!ids)
		return (int)(range.second - range.first);
	int n = 0;
	for (const File* file = range.first; file != range.second && n < capacity; ++file)
		ids[n++] = file->id;
	return n;
}

void* FileManager::_Load(int id, int* size)
{
	if (size)
		*size = 0;
	if (!validId(id, "_Load"))
		return nullptr;
	LoadRecord& record = Loads[(size_t)id];
	if (record.refCount > 0)
	{
		++record.refCount;
		if (size)
			*size = record.size;
		return record.data;
	}
	int n = 0;
	void* block = FileStream::Load(resourcePath(Mappings[id].path), &n);
	// a failed load takes no reference, so the next one tries again
	if (!block)
		return nullptr;
	record.refCount = 1;
	record.data = block;
	record.size = n;
	record.loaded = true;
	if (size)
		*size = n;
	return block;
}

void FileManager::_Unload(void* data)
{
	if (!data)
		return;
	for (LoadRecord& record : Loads)
	{
		if (record.data == data && record.refCount > 0)
		{
			if (--record.refCount == 0)
			{
				FileStream::Unload(record.data);
				record.data = nullptr;
			}
			return;
		}
	}
}

void FileManager::_Unload(int id)
{
	if (!validId(id, "_Unload"))
		return;
	LoadRecord& record = Loads[(size_t)id];
	if (record.refCount <= 0)
		return;
	if (--record.refCount == 0)
	{
		FileStream::Unload(record.data);
		record.data = nullptr;
	}
}

void FileManager::_Debug_ClearLoadedRessources()
{
	for (LoadRecord& record : Loads)
		record.loaded = false;
}

int FileManager::_Debug_GetLoadedRessourcesCount() const
{
	int n = 0;
	for (const LoadRecord& record : Loads)
		n += record.loaded ? 1 : 0;
	return n;
}

int FileManager::_Debug_GetLoadedRessources(int* ids) const
{
	int n = 0;
	for (size_t i = 0; i < Loads.size(); ++i)
		if (Loads[i].loaded)
			ids[n++] = (int)i;
	return n;
}
