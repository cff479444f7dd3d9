#ifndef GAME_IO_FILESYSTEMRIRUPRE_H_INCLUDED
#define GAME_IO_FILESYSTEMRIRUPRE_H_INCLUDED

#include "game/io/FileSystemBase.h"

#include <cstdio>

//! The program's own path with the product folder replaced by "content/": the
//! content folder, ending with "/". The program entry fills it.
extern char recieved_string[512];

//! The phone's file system: root, resources and save files are all the content
//! folder that the program entry derives from its own path (recieved_string).
class FileSystemRiruPre : public FileSystemBase
{
public:
	static const int PathSize = 255;

	//! A plain C file opened by the file system.
	class _FileHandle : public IFileStream
	{
	public:
		_FileHandle(FILE* file, bool canRead, bool canWrite);
		~_FileHandle() override;

		unsigned long long size() const override;
		bool canRead() const override { return CanRead; }
		bool canWrite() const override { return CanWrite; }
		unsigned long long read(unsigned char* buffer, unsigned long long count) override;
		unsigned long long write(const unsigned char* buffer, unsigned long long count) override;
		void seek(unsigned long long position) override;
		unsigned long long tell() const override;

	private:
		FILE* File;
		bool CanRead;
		bool CanWrite;
	};

	FileSystemRiruPre();
	~FileSystemRiruPre() override;

	const char* getRootPath() const override { return RootPath; }
	const char* getResourcesPath() const override { return ResourcesPath; }
	const char* getSaveFilesPath() const override { return SaveFilesPath; }
	void closeFile(IFileStream*& file) override;
	//! Read-only handles in the root or resources folder.
	IFileStream* openFile(const char* name) override;
	IFileStream* openResource(const char* name) override;
	//! Created or emptied, for reading and writing.
	IFileStream* openSavefile(const char* name) override;
	//! Always true.
	bool isFileNewerThan(const char* path, const char* other) override;

	//! Copies the content folder into every path again.
	void _getPaths();

private:
	IFileStream* open(const char* folder, const char* name, const char* mode, bool canWrite);

	char RootPath[PathSize];
	char OtherPath[PathSize];
	char ResourcesPath[PathSize];
	char SaveFilesPath[PathSize];
};

#endif
