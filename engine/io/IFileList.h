#ifndef RUV_IO_IFILELIST_H_INCLUDED
#define RUV_IO_IFILELIST_H_INCLUDED

#include "engine/core/IReferenceCounted.h"
#include "engine/core/ruvTypes.h"

namespace ruv
{
namespace io
{

//! A sorted snapshot of the working directory.
class IFileList : public virtual IReferenceCounted
{
public:
	virtual u32 getFileCount() const = 0;
	//! Null when the index is out of range.
	virtual const c8* getFileName(u32 index) const = 0;
	//! The listed directory joined with the name; null when out of range.
	virtual const c8* getFullFileName(u32 index) = 0;
	virtual bool isDirectory(u32 index) const = 0;

	virtual ~IFileList() {}
};

} // namespace io
} // namespace ruv

#endif
