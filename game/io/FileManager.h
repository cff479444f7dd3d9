#ifndef GAME_IO_FILEMANAGER_H_INCLUDED
#define GAME_IO_FILEMANAGER_H_INCLUDED

#include <vector>

//! The resource table "data/Res.array" in memory. A resource id is the index of
//! its entry; its short name (the file name lowered, "." made "_") is unique.
//! Answers id to path or short name, short name to id, folder listings, and
//! shares whole-file loads by reference count.
class FileManager
{
public:
	//! One entry of the table; both strings owned.
	struct Mapping
	{
		char* path;
		char* shortName;
	};

	//! One element of the short-name index.
	struct SIDEntryMap
	{
		const char* shortName;
		int id;
	};

	//! A file of the folder tree; the strings point into the mappings.
	struct File
	{
		const char* name;
		const char* shortName;
		int id;
	};

	//! A folder of the tree: files sorted by short name, sub-folders by name.
	struct Folder
	{
		//! Not terminated in place: the rest of a path follows it.
		const char* name = "";
		int nameLength = 0;
		std::vector<File> files;
		std::vector<Folder> folders;

		//! The direct sub-folder of that name, or null.
		Folder* HasFolder(const char* folderName, int length);
		//! The same, appending a new empty one when create is set.
		Folder* OpenFolder(const char* folderName, int length, bool create);
	};

	//! A text as a search key against short names (strcmp order).
	struct CharEtoile
	{
		const char* text;
	};

	//! The table read from "data/Res.array" in the resources folder (its packed
	//! copy when the file is absent). The program cannot run without it: an
	//! unreadable or damaged table stops it with an error.
	explicit FileManager(bool unused);
	~FileManager();

	//! A table built from the bytes of a resource table; null (logged) when they
	//! do not hold one.
	static FileManager* FromBlock(const void* data, int size);

	static void Init();
	static void InitArgMapping();
	static void Destroy();

	// Ids outside the table answer null, -1 or 0 and are logged.
	const char* _GetName(int id) const;
	const char* _GetDvdName(int id) const;
	const Mapping* _GetMapping(int id) const;
	int _GetNumMappings() const { return Count; }
	int _Debug_GetMaxFileCount() const { return Count; }
	//! The size of the id's last load (0 before the first).
	int _GetFileSize(int id) const;
	//! The part of the id's path before its last "/", cut to fit the buffer.
	char* _GetDvdFolder(int id, char* buffer, int size) const;

	//! -1 when no entry has exactly this short name.
	int _GetId(const char* shortName) const;
	//! The shortest short name beginning with prefix (the first of equals); -1 for none.
	int _GetShortestIdFromPrefix(const char* prefix) const;
	//! The first id whose path is path; -1 for none.
	int _GetIdFromDvdName(const char* path) const;
	//! "." becomes "_", "A" to "Z" become "a" to "z".
	static void StringToShortName(char* text);

	//! The folder at a "/"-separated path ("" is the root); an empty folder when absent.
	const Folder& _GetFolder(const char* path) const;
	//! With a null array, the number of files directly in the folder; otherwise
	//! their ids in short-name order, at most capacity of them, and how many were written.
	int _GetResIdsFromDvdFolder(const char* folder, int* ids, int capacity) const;
	//! The same for the files whose short names begin with prefix.
	int _GetResIdsFromDvdFolderAndPrefix(const char* folder, const char* prefix, int* ids, int capacity) const;

	//! The whole file of a resource, shared: a second load of the same id returns
	//! the same block. Null when it cannot be read.
	void* _Load(int id, int* size);
	//! Drops one reference of a block from _Load; the last one frees it.
	void _Unload(void* data);
	void _Unload(int id);

	void _Debug_ClearLoadedRessources();
	int _Debug_GetLoadedRessourcesCount() const;
	int _Debug_GetLoadedRessources(int* ids) const;

	static FileManager* s_mgr;

private:
	struct LoadRecord
	{
		int refCount;
		void* data;
		int size;
		bool loaded;
	};

	FileManager();
	bool build(const void* data, int size);
	bool validId(int id, const char* query) const;

	int Count;
	Mapping* Mappings;
	Folder Root;
	std::vector<SIDEntryMap> Index;
	std::vector<LoadRecord> Loads;
};

#endif
