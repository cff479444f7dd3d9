#ifndef RUV_COLLADA_CRESFILE_H_INCLUDED
#define RUV_COLLADA_CRESFILE_H_INCLUDED

#include "engine/collada/CResImage.h"
#include "engine/collada/ResFile.h"
#include "engine/core/IReferenceCounted.h"
#include "engine/core/ruvArray.h"
#include "engine/core/ruvString.h"

namespace ruv
{
namespace io
{
class IReadFile;
} // namespace io
namespace video
{
class ITexture;
} // namespace video

namespace collada
{

//! One loaded asset file of the cache: its relocated image and the side table
//! of what post-loading stored that is no record (textures, track handlers).
class CResFile : public IReferenceCounted
{
public:
	//! Loads from file: in place over its memory when keepInMemory is set and the
	//! file lies in one aligned block (the read file is then kept), else a copy.
	CResFile(const c8* path, io::IReadFile* file, bool keepInMemory);
	~CResFile() override;

	//! Gives back the textures the file took; a texture only the driver still holds
	//! then is removed from the driver while the cache unloads automatically.
	void releaseTextures();

	//! Whether the container loaded (tag, table and offsets good).
	bool isValid() const { return File.Valid == 1; }
	//! Whether the image is the memory of the kept read file.
	bool isInPlace() const { return ReadFile != nullptr; }
	const CResImage& image() const { return Image; }
	//! The root record, or null for a file that did not load.
	SCollada* root() const { return isValid() ? Image.root() : nullptr; }
	const core::stringc& getPath() const { return Path; }

	//! Stores a texture (grabbed) or a handler in the side table; the 1-based index,
	//! 0 for null.
	u32 addTexture(video::ITexture* texture);
	u32 addHandler(const void* handler);
	//! The entry of a side-table index, or null when it holds none of that kind.
	video::ITexture* getTexture(u32 index) const;
	const void* getHandler(u32 index) const;

private:
	struct SSideEntry
	{
		const void* Ptr;
		bool Texture;
	};

	io::IReadFile* ReadFile;
	core::stringc Path;
	res::File File;
	CResImage Image;
	core::array<SSideEntry> Side;
};

} // namespace collada
} // namespace ruv

#endif
