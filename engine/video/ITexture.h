#ifndef RUV_VIDEO_ITEXTURE_H_INCLUDED
#define RUV_VIDEO_ITEXTURE_H_INCLUDED

#include "engine/core/IReferenceCounted.h"
#include "engine/core/dimension2d.h"
#include "engine/core/rect.h"
#include "engine/core/ruvString.h"
#include "engine/image/EColorFormat.h"
#include "engine/video/EDriverTypes.h"

namespace ruv
{
namespace video
{

enum E_TEXTURE_FILTER
{
	ETF_NEAREST = 0,
	ETF_LINEAR,
	ETF_NEAREST_MIPMAP_NEAREST,
	ETF_LINEAR_MIPMAP_NEAREST,
	ETF_NEAREST_MIPMAP_LINEAR,
	ETF_LINEAR_MIPMAP_LINEAR
};

enum E_TEXTURE_WRAP
{
	ETW_REPEAT = 0,
	ETW_CLAMP,
	ETW_CLAMP_TO_EDGE,
	ETW_CLAMP_TO_BORDER,
	ETW_MIRROR
};

//! Bits of ITexture's flag word.
enum E_TEXTURE_FLAG
{
	ETF_DIRTY_MIN_FILTER = 0x01,
	ETF_DIRTY_MAG_FILTER = 0x02,
	ETF_DIRTY_WRAP_S = 0x04,
	ETF_DIRTY_WRAP_T = 0x08,
	ETF_DIRTY_MAX_ANISOTROPY = 0x10,
	ETF_DIRTY_ALL = 0xFF,
	ETF_WANT_MIPMAPS = 0x100,
	ETF_RENDER_TARGET = 0x200
};

//! A texture in GL memory, bound by pointer. Sampling state lives here, not in materials:
//! the driver sends the settings whose dirty bits are set when it binds the texture.
class ITexture : public virtual IReferenceCounted
{
public:
	//! Stores the name lower-cased (A to Z only); a null name is the empty name.
	explicit ITexture(const c8* name)
		: Name(name ? name : ""), MinFilter(ETF_LINEAR), MagFilter(ETF_LINEAR), WrapS(ETW_REPEAT),
		  WrapT(ETW_REPEAT), MaxAnisotropy(1.f), Param0(0.f), Param1(0.f), Param2(0.f),
		  TextureFlags(ETF_DIRTY_ALL)
	{
		Name.makeLower();
	}

	virtual void* lock(bool readOnly = false) = 0;
	virtual void unlock() = 0;
	virtual const core::dimension2d<s32>& getOriginalSize() const = 0;
	virtual const core::dimension2d<s32>& getSize() const = 0;
	virtual E_DRIVER_TYPE getDriverType() const = 0;
	virtual ECOLOR_FORMAT getColorFormat() const = 0;
	virtual u32 getPitch() const = 0;
	virtual void regenerateMipMapLevels() = 0;
	virtual void copyPixelsFromColorBuffer(const core::rect<s32>& area) { (void)area; }
	virtual ~ITexture() {}

	const core::stringc& getName() const { return Name; }

	u8 getMinFilter() const { return MinFilter; }
	u8 getMagFilter() const { return MagFilter; }
	u8 getWrapS() const { return WrapS; }
	u8 getWrapT() const { return WrapT; }
	f32 getMaxAnisotropy() const { return MaxAnisotropy; }
	u32 getTextureFlags() const { return TextureFlags; }
	bool isRenderTarget() const { return (TextureFlags & ETF_RENDER_TARGET) != 0; }

	void setMinFilter(E_TEXTURE_FILTER f)
	{
		if (MinFilter != (u8)f)
		{
			MinFilter = (u8)f;
			TextureFlags |= ETF_DIRTY_MIN_FILTER;
		}
	}
	void setMagFilter(E_TEXTURE_FILTER f)
	{
		if (MagFilter != (u8)f)
		{
			MagFilter = (u8)f;
			TextureFlags |= ETF_DIRTY_MAG_FILTER;
		}
	}
	void setWrapS(E_TEXTURE_WRAP w)
	{
		if (WrapS != (u8)w)
		{
			WrapS = (u8)w;
			TextureFlags |= ETF_DIRTY_WRAP_S;
		}
	}
	void setWrapT(E_TEXTURE_WRAP w)
	{
		if (WrapT != (u8)w)
		{
			WrapT = (u8)w;
			TextureFlags |= ETF_DIRTY_WRAP_T;
		}
	}
	void setMaxAnisotropy(f32 a)
	{
		if (MaxAnisotropy != a)
		{
			MaxAnisotropy = a;
			TextureFlags |= ETF_DIRTY_MAX_ANISOTROPY;
		}
	}

protected:
	// the texture manager renames cached textures
	friend class CTextureManager;

	core::stringc Name;
	u8 MinFilter;
	u8 MagFilter;
	u8 WrapS;
	u8 WrapT;
	f32 MaxAnisotropy;
	// Further sampler parameters that no operation of this renderer applies.
	f32 Param0;
	f32 Param1;
	f32 Param2;
	// Dirty bits are cleared by const uploads of the sampler state.
	mutable u32 TextureFlags;
};

} // namespace video
} // namespace ruv

#endif
