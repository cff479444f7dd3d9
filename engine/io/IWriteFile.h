#ifndef RUV_IO_IWRITEFILE_H_INCLUDED
#define RUV_IO_IWRITEFILE_H_INCLUDED

#include "engine/core/IReferenceCounted.h"
#include "engine/core/ruvTypes.h"

namespace ruv
{
namespace io
{

//! A file to write to.
class IWriteFile : public virtual IReferenceCounted
{
public:
	//! Returns the number of bytes written.
	virtual s32 write(const void* buffer, u32 sizeToWrite) = 0;
	virtual bool seek(long finalPos, bool relativeMovement = false) = 0;
	virtual long getPos() const = 0;
	virtual const c8* getFileName() const = 0;

	virtual ~IWriteFile() {}
};

//! An open stdio file (appending, or emptied), or null.
IWriteFile* createWriteFile(const c8* fileName, bool append);

//! Whether what was written to file has reached it: a stdio file hands over
//! the bytes it still buffers, whose failure (a full disk) would otherwise only
//! show when it is closed; other files answer true.
bool flushWriteFile(IWriteFile* file);

} // namespace io
} // namespace ruv

#endif
