#ifndef RUV_VIDEO_SMATERIAL_H_INCLUDED
#define RUV_VIDEO_SMATERIAL_H_INCLUDED

#include "engine/video/EMaterialTypes.h"
#include "engine/video/SColor.h"
#include "engine/video/SMaterialLayer.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace ruv
{
namespace video
{

//! How one piece of geometry is drawn, with a lazily refreshed 32-bit sort key.
/** Fields change only through setters, which record in the change mask which part of
the key went stale (type and flags, textures, state); the key is refreshed part by part
when it is next read. The diffuse colour is outside the key. Bit 0 of the key holds the
colour-material request. */
class SMaterial
{
public:
	//! The fields of the sort key, from the lowest bit: the colour-material request,
	//! the hash of the state bytes, the hash of the textures, the key flags (without
	//! gouraud shading) and the material type.
	enum E_KEY_FIELD : u32
	{
		KEY_COLOR_MATERIAL = 0x00000001u,
		KEY_STATE = 0x00000FFEu,
		KEY_TEXTURES = 0x00FFF000u,
		KEY_FLAGS = 0x0F000000u,
		KEY_TYPE = 0xF0000000u
	};
	static const u32 KEY_TEXTURES_SHIFT = 12;
	static const u32 KEY_FLAGS_SHIFT = 24;
	static const u32 KEY_TYPE_SHIFT = 28;

	//! The flags that take part in the key and the type order; the others count as state.
	static const u32 KEY_FLAG_BITS =
		EMF_GOURAUD_SHADING | EMF_LIGHTING | EMF_COLOR_MATERIAL | EMF_NORMALIZE_NORMALS | EMF_FOG_ENABLE;
	//! A new material: gouraud shading, lighting, colour material (derived), depth test
	//! and write, back faces culled.
	static const u32 DEFAULT_FLAGS = EMF_GOURAUD_SHADING | EMF_LIGHTING | EMF_COLOR_MATERIAL | EMF_ZBUFFER |
		EMF_ZWRITE_ENABLE | EMF_BACK_FACE_CULLING;
	//! A new material's change mask: everything but its type, flags and textures counts as changed.
	static const u32 NEW_CHANGE_MASK = 0xFCu;

	SMaterial()
		: HashValue(KEY_COLOR_MATERIAL), MaterialType(EMT_SOLID), Flags(DEFAULT_FLAGS), ZBufferFunc(ECFN_LESSEQUAL),
		  AmbientColor(0xFFFFFFFFu), EmissiveColor(0u), SpecularColor(0xFFFFFFFFu), Shininess(0.f),
		  Thickness(1.f), MaterialTypeParam(0.f), MaterialTypeParam2(0.f), PolygonOffsetFactor(0.f),
		  PolygonOffsetUnits(0.f), DiffuseColor(0xFFFFFFFFu), ChangeMask(NEW_CHANGE_MASK)
	{
	}

	SMaterial(const SMaterial& other) { *this = other; }

	SMaterial& operator=(const SMaterial& other)
	{
		HashValue = other.HashValue;
		MaterialType = other.MaterialType;
		for (u32 i = 0; i < MATERIAL_MAX_TEXTURES; ++i)
			TextureLayer[i] = other.TextureLayer[i];
		Flags = other.Flags;
		ZBufferFunc = other.ZBufferFunc;
		AmbientColor = other.AmbientColor;
		EmissiveColor = other.EmissiveColor;
		SpecularColor = other.SpecularColor;
		Shininess = other.Shininess;
		Thickness = other.Thickness;
		MaterialTypeParam = other.MaterialTypeParam;
		MaterialTypeParam2 = other.MaterialTypeParam2;
		PolygonOffsetFactor = other.PolygonOffsetFactor;
		PolygonOffsetUnits = other.PolygonOffsetUnits;
		DiffuseColor = other.DiffuseColor;
		ChangeMask = other.ChangeMask;
		return *this;
	}

	// --- reading

	//! The sort key, refreshed where stale.
	u32 getHashValue() const
	{
		refreshHash();
		return HashValue;
	}

	E_MATERIAL_TYPE getMaterialType() const { return (E_MATERIAL_TYPE)MaterialType; }
	u32 getFlags() const { return Flags; }
	//! True when any bit of the flag is set in the flag word (for EMF_COLOR_MATERIAL: the derived state).
	bool getFlag(E_MATERIAL_FLAG flag) const { return (Flags & (u32)flag) != 0; }
	//! The colour-material request kept in bit 0 of the key.
	bool getColorMaterialRequest() const { return (HashValue & KEY_COLOR_MATERIAL) != 0; }
	u32 getZBufferFunc() const { return ZBufferFunc; }
	SColor getAmbientColor() const { return AmbientColor; }
	SColor getDiffuseColor() const { return DiffuseColor; }
	SColor getEmissiveColor() const { return EmissiveColor; }
	SColor getSpecularColor() const { return SpecularColor; }
	f32 getShininess() const { return Shininess; }
	f32 getThickness() const { return Thickness; }
	f32 getMaterialTypeParam() const { return MaterialTypeParam; }
	f32 getMaterialTypeParam2() const { return MaterialTypeParam2; }
	f32 getPolygonOffsetFactor() const { return PolygonOffsetFactor; }
	f32 getPolygonOffsetUnits() const { return PolygonOffsetUnits; }
	u32 getChangeMask() const { return ChangeMask; }
	//! Readers outside the key (diffuse, texture matrices) clear the bits they have seen.
	void clearChangeBits(u32 bits) const { ChangeMask &= ~(bits & ~(u32)EMC_KEY_PARTS); }

	ITexture* getTexture(u32 layer) const { return layer < MATERIAL_MAX_TEXTURES ? TextureLayer[layer].Texture : 0; }
	const SMaterialLayer& getLayer(u32 layer) const { return TextureLayer[layer]; }
	//! The layer's texture matrix, or null (the identity).
	const core::CMatrix4<f32>* getTextureMatrix(u32 layer) const { return TextureLayer[layer].TextureMatrix; }

	// --- changing

	void setMaterialType(E_MATERIAL_TYPE type)
	{
		if (MaterialType != (u32)type)
		{
			MaterialType = (u32)type;
			ChangeMask |= EMC_TYPE_AND_FLAGS;
		}
	}

	void setFlag(E_MATERIAL_FLAG flag, bool value)
	{
		const u32 f = (u32)flag;
		if (f & EMF_COLOR_MATERIAL)
		{
			// the caller's request; the flag word keeps the derived state
			if (((HashValue & KEY_COLOR_MATERIAL) != 0) == value)
				return;
			if (value)
				HashValue |= KEY_COLOR_MATERIAL;
			else
				HashValue &= ~(u32)KEY_COLOR_MATERIAL;
			checkIfDiffuseIsBatchable();
			return;
		}
		if (((Flags & f) != 0) == value)
			return;
		if (value)
			Flags |= f;
		else
			Flags &= ~f;
		ChangeMask |= (f & KEY_FLAG_BITS) ? EMC_TYPE_AND_FLAGS : EMC_STATE;
		if (f == EMF_LIGHTING)
			checkIfDiffuseIsBatchable();
	}

	void setTexture(u32 layer, ITexture* texture)
	{
		if (layer >= MATERIAL_MAX_TEXTURES)
			return;
		ITexture*& slot = TextureLayer[layer].Texture;
		if (slot == texture)
			return;
		ChangeMask |= EMC_TEXTURES;
		if (texture)
			texture->grab();
		if (slot)
			slot->drop();
		slot = texture;
	}

	//! Writable texture matrix of a layer; made when absent.
	core::CMatrix4<f32>& getTextureMatrixForWrite(u32 layer)
	{
		ChangeMask |= EMC_TEXTURE_MATRIX;
		return TextureLayer[layer].getTextureMatrixForWrite();
	}

	//! Copies a matrix into the layer, or frees the layer's matrix for null.
	void setTextureMatrix(u32 layer, const core::CMatrix4<f32>* m)
	{
		if (layer >= MATERIAL_MAX_TEXTURES)
			return;
		if (!m && !TextureLayer[layer].TextureMatrix)
			return;
		ChangeMask |= EMC_TEXTURE_MATRIX;
		TextureLayer[layer].setTextureMatrix(m);
	}

	void setAmbientColor(SColor c)
	{
		if (AmbientColor == c)
			return;
		AmbientColor = c;
		ChangeMask |= EMC_STATE;
		checkIfDiffuseIsBatchable();
	}

	void setDiffuseColor(SColor c)
	{
		if (DiffuseColor == c)
			return;
		DiffuseColor = c;
		ChangeMask |= EMC_DIFFUSE;
		checkIfDiffuseIsBatchable();
	}

	void setEmissiveColor(SColor c) { setState(EmissiveColor, c); }
	void setSpecularColor(SColor c) { setState(SpecularColor, c); }
	void setShininess(f32 v) { setState(Shininess, v); }
	void setThickness(f32 v) { setState(Thickness, v); }
	void setMaterialTypeParam(f32 v) { setState(MaterialTypeParam, v); }
	void setMaterialTypeParam2(f32 v) { setState(MaterialTypeParam2, v); }
	void setZBufferFunc(u32 v) { setState(ZBufferFunc, v); }
	void setPolygonOffsetFactor(f32 v) { setState(PolygonOffsetFactor, v); }
	void setPolygonOffsetUnits(f32 v) { setState(PolygonOffsetUnits, v); }

	//! Re-derives EMF_COLOR_MATERIAL: the diffuse colour is batchable when lighting is off,
	//! colour material is requested, or diffuse equals ambient.
	void checkIfDiffuseIsBatchable()
	{
		const bool batchable = !(Flags & EMF_LIGHTING) || (HashValue & KEY_COLOR_MATERIAL) || DiffuseColor == AmbientColor;
		if (batchable != ((Flags & EMF_COLOR_MATERIAL) != 0))
		{
			Flags ^= EMF_COLOR_MATERIAL;
			ChangeMask |= EMC_TYPE_AND_FLAGS;
		}
	}

	// --- comparing

	bool operator<(const SMaterial& other) const
	{
		const u32 a = getHashValue();
		const u32 b = other.getHashValue();
		if (a != b)
			return a < b;
		const s32 d = (s32)((Flags & KEY_FLAG_BITS) + MaterialType * 16u) -
			(s32)((other.Flags & KEY_FLAG_BITS) + other.MaterialType * 16u);
		if (d != 0)
			return d < 0;
		for (u32 i = 0; i < MATERIAL_MAX_TEXTURES; ++i)
		{
			const uintptr_t ta = (uintptr_t)TextureLayer[i].Texture;
			const uintptr_t tb = (uintptr_t)other.TextureLayer[i].Texture;
			if (ta != tb)
				return ta < tb;
		}
		// the raw state bytes decide; the diffuse colour only when it is not batchable
		const size_t n = (Flags & EMF_COLOR_MATERIAL) ? kStateBytes : kStateBytes + 4;
		return std::memcmp(&Flags, &other.Flags, n) < 0;
	}

	bool operator==(const SMaterial& other) const
	{
		// one shared material is often compared with itself (sorting, state checks)
		if (this == &other)
			return true;
		if (getHashValue() != other.getHashValue())
			return false;
		if (MaterialType != other.MaterialType || AmbientColor != other.AmbientColor ||
		    DiffuseColor != other.DiffuseColor || EmissiveColor != other.EmissiveColor ||
		    SpecularColor != other.SpecularColor || Shininess != other.Shininess || Thickness != other.Thickness ||
		    Flags != other.Flags || ZBufferFunc != other.ZBufferFunc ||
		    MaterialTypeParam != other.MaterialTypeParam || MaterialTypeParam2 != other.MaterialTypeParam2 ||
		    PolygonOffsetFactor != other.PolygonOffsetFactor || PolygonOffsetUnits != other.PolygonOffsetUnits)
			return false;
		for (u32 i = 0; i < MATERIAL_MAX_TEXTURES; ++i)
		{
			if (TextureLayer[i].Texture != other.TextureLayer[i].Texture)
				return false;
			if (!matricesEqual(TextureLayer[i].TextureMatrix, other.TextureLayer[i].TextureMatrix))
				return false;
		}
		return true;
	}

	bool operator!=(const SMaterial& other) const { return !(*this == other); }

	//! Texture matrices count as equal when either is absent, both are known identities,
	//! or their sixteen values match.
	static bool matricesEqual(const core::CMatrix4<f32>* a, const core::CMatrix4<f32>* b)
	{
		if (a == b || !a || !b)
			return true;
		if (a->getKnownIdentity() && b->getKnownIdentity())
			return true;
		for (u32 i = 0; i < 16; ++i)
			if ((*a)[i] != (*b)[i])
				return false;
		return true;
	}

private:
	// Flags through PolygonOffsetUnits: the bytes of the state hash and of the raw order.
	static const size_t kStateBytes = 11 * 4;

	template <class T>
	void setState(T& field, T value)
	{
		if (field == value)
			return;
		field = value;
		ChangeMask |= EMC_STATE;
	}

	static u32 hashWord(u32 h, u32 w)
	{
		for (u32 i = 0; i < 4; ++i)
			h = h * 13u + ((w >> (8 * i)) & 0xFFu);
		return h;
	}

	void refreshHash() const
	{
		// the state is read as one run of words from Flags up to the diffuse colour,
		// which follows it: a field added in between must fail here
		static_assert(offsetof(SMaterial, DiffuseColor) == offsetof(SMaterial, Flags) + kStateBytes,
			"the state bytes run from Flags to DiffuseColor without padding");
		static_assert(sizeof(DiffuseColor) == 4, "the raw order reads the diffuse colour as one word");
		static_assert((KEY_COLOR_MATERIAL | KEY_STATE | KEY_TEXTURES | KEY_FLAGS | KEY_TYPE) == 0xFFFFFFFFu &&
				(KEY_COLOR_MATERIAL + KEY_STATE + KEY_TEXTURES + KEY_FLAGS + KEY_TYPE) == 0xFFFFFFFFu,
			"the key fields fill the key without overlapping");
		static_assert(KEY_TEXTURES >> KEY_TEXTURES_SHIFT == 0xFFFu && KEY_FLAGS >> KEY_FLAGS_SHIFT == 0xFu &&
				KEY_TYPE >> KEY_TYPE_SHIFT == 0xFu,
			"the shifts match the fields");
		static_assert(KEY_FLAG_BITS == 0x1Fu, "the key holds flag bits 1 to 4 and the order bits 0 to 4");

		const u32 stale = ChangeMask & EMC_KEY_PARTS;
		if (!stale)
			return;
		if (stale & EMC_TYPE_AND_FLAGS)
			HashValue = (HashValue & ~(u32)(KEY_FLAGS | KEY_TYPE)) | (((Flags >> 1) & 0xFu) << KEY_FLAGS_SHIFT) |
				(((14u * MaterialType) & 0xFu) << KEY_TYPE_SHIFT);
		if (stale & EMC_TEXTURES)
		{
			u32 h = 1973;
			for (u32 i = 0; i < MATERIAL_MAX_TEXTURES; ++i)
				// the low 32 bits of the address stand for the texture
				h = hashWord(h, (u32)(uintptr_t)TextureLayer[i].Texture);
			HashValue = (HashValue & ~(u32)KEY_TEXTURES) | (((h >> 8) & 0xFFFu) << KEY_TEXTURES_SHIFT);
		}
		if (stale & EMC_STATE)
		{
			u32 words[kStateBytes / 4];
			std::memcpy(words, &Flags, kStateBytes);
			words[0] &= ~KEY_FLAG_BITS;
			u32 h = 1973;
			for (u32 w : words)
				h = hashWord(h, w);
			HashValue = (HashValue & ~(u32)KEY_STATE) | ((h >> 8) & KEY_STATE);
		}
		ChangeMask &= ~(u32)EMC_KEY_PARTS;
	}

	mutable u32 HashValue;
	u32 MaterialType;
	SMaterialLayer TextureLayer[MATERIAL_MAX_TEXTURES];
	// Flags through DiffuseColor are one run of 32-bit words: the state hash and the
	// raw order read them as bytes.
	u32 Flags;
	u32 ZBufferFunc;
	SColor AmbientColor;
	SColor EmissiveColor;
	SColor SpecularColor;
	f32 Shininess;
	f32 Thickness;
	f32 MaterialTypeParam;
	f32 MaterialTypeParam2;
	f32 PolygonOffsetFactor;
	f32 PolygonOffsetUnits;
	SColor DiffuseColor;
	mutable u32 ChangeMask;
};

} // namespace video
} // namespace ruv

#endif
