#ifndef GAME_IO_CUSTOMFILESYSTEM_H_INCLUDED
#define GAME_IO_CUSTOMFILESYSTEM_H_INCLUDED

#include "engine/io/CFileSystem.h"

//! The engine's file system in the game: files are opened by bare name as
//! resources of the resource table (packed copies included), never from folders.
class CustomFileSystem : public ruv::io::CFileSystem
{
public:
	//! Names are shorter than this.
	static const int NameSize = 260;

	CustomFileSystem();
	~CustomFileSystem() override;

	//! The resource whose short name the name gives, or null: for a name with a
	//! folder separator, one too long, one not in the table or one whose file
	//! cannot be opened.
	ruv::io::IReadFile* createAndOpenFile(const ruv::c8* filename) override;
	//! The bare file name with its extension.
	ruv::core::stringc getAbsolutePath(const ruv::core::stringc& filename) const override;
	//! Always empty: names stay bare.
	ruv::core::stringc getFileDir(const ruv::core::stringc& filename) const override;
};

#endif
