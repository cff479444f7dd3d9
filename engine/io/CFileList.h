#ifndef RUV_IO_CFILELIST_H_INCLUDED
#define RUV_IO_CFILELIST_H_INCLUDED

#include "engine/core/ruvArray.h"
#include "engine/core/ruvString.h"
#include "engine/io/IFileList.h"

namespace ruv
{
namespace io
{

//! Lists the working directory when made: ".." first, then folders before
//! files, each group by name ignoring the case of A to Z.
class CFileList : public IFileList
{
public:
	CFileList();
	~CFileList() override;

	u32 getFileCount() const override;
	const c8* getFileName(u32 index) const override;
	const c8* getFullFileName(u32 index) override;
	bool isDirectory(u32 index) const override;

private:
	struct FileEntry
	{
		core::stringc Name;
		core::stringc FullName;
		long Size;
		bool isDirectory;

		bool operator<(const FileEntry& other) const;
	};

	core::stringc Path;
	core::array<FileEntry> Files;
};

} // namespace io
} // namespace ruv

#endif
