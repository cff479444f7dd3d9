#ifndef RUV_VIDEO_CTEXTURE_MANAGER_H_INCLUDED
#define RUV_VIDEO_CTEXTURE_MANAGER_H_INCLUDED

#include "engine/core/dimension2d.h"
#include "engine/core/ruvArray.h"
#include "engine/core/ruvString.h"
#include "engine/image/EColorFormat.h"

namespace ruv
{
namespace io
{
class IReadFile;
}
namespace video
{

class CNullDriver;
class IImage;
class ITexture;

//! The driver's cache of textures by lower-cased name. It holds one reference per
//! entry and keeps the entries sorted by name, so a lookup is a binary search.
class CTextureManager
{
public:
	explicit CTextureManager(CNullDriver* driver);
	virtual ~CTextureManager();

	//! A new texture (one reference for the caller) from an open file, or null;
	//! "BTEX" files become native textures. The cache is not touched.
	virtual ITexture* loadTextureFromFile(io::IReadFile* file, const c8* name, bool flag);
	virtual ITexture* getTexture(const c8* filename);
	virtual ITexture* getTexture(const core::stringc& filename);
	virtual ITexture* getTexture(io::IReadFile* file, bool flag);
	virtual ITexture* getTextureByIndex(u32 index);
	virtual u32 getTextureCount() const;
	virtual void renameTexture(ITexture* texture, const c8* newName);
	virtual ITexture* addTexture(const core::dimension2d<s32>& size, const c8* name, ECOLOR_FORMAT format);

	//! Caches a texture (grabbed); null is ignored, duplicates are not checked.
	void addTexture(ITexture* texture);
	ITexture* addTexture(const c8* name, IImage* image);
	ITexture* findTexture(const c8* name);
	//! Erases every entry holding the texture, dropping it once for each.
	void removeTexture(ITexture* texture);
	void removeAllTextures();
	void deleteAllTextures();
	void setTextureFullPathMode(bool fullPath) { FullPath = fullPath; }

	struct SSurface
	{
		ITexture* Surface;
		bool operator<(const SSurface& other) const;
	};

private:
	CTextureManager(const CTextureManager&) = delete;
	CTextureManager& operator=(const CTextureManager&) = delete;

	core::array<SSurface> Textures;
	CNullDriver* Driver;
	bool FullPath;
};

} // namespace video
} // namespace ruv

#endif
