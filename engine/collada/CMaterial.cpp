#include "engine/collada/CMaterial.h"

#include "engine/collada/CImage.h"
#include "engine/collada/CRootSceneNode.h"
#include "engine/core/ruvMath.h"

#include <cmath>

namespace ruv
{
namespace collada
{

CMaterial::CMaterial(const CColladaDatabase& db, SMaterial* material) : IObject(db), Image(nullptr), MaterialRecord(material)
{
	if (const c8* id = db.image().text(material ? material->ID : 0))
		UID = id;
}

CMaterial::CMaterial(const CColladaDatabase& db, SMaterial* material, IRootSceneNode* root) : CMaterial(db, material)
{
	prepareMaterial(root);
}

CMaterial::~CMaterial() { setImage(nullptr); }

void CMaterial::setImage(CImage* image)
{
	if (image == Image)
		return;
	if (image)
		image->grab();
	if (Image)
		Image->drop();
	Image = image;
}

video::SMaterial& CMaterial::getRefreshedMaterial()
{
	// setTexture references the new texture, releases the old one and marks the textures changed
	if (Image && Image->CurrentTexture != Material.getTexture(0))
		Material.setTexture(0, Image->CurrentTexture);
	return Material;
}

SImage* CMaterial::entryImage(const STextureEntry& entry) const
{
	const CResImage& img = Database.image();
	const u32* sampler = img.ref<u32>(entry.Sampler);
	const u32* listElement = sampler ? img.ref<u32>(*sampler) : nullptr;
	return listElement ? img.ref<SImage>(*listElement) : nullptr;
}

video::ITexture* CMaterial::slotTexture(const SImage* image) const
{
	return image && !image->Sequence ? Database.getTexture(image->Texture) : nullptr;
}

void CMaterial::prepareMaterial(IRootSceneNode* root)
{
	const CResImage& img = Database.image();
	const SMaterial* m = MaterialRecord;
	const SEffect* e = m ? img.ref<SEffect>(m->Effect) : nullptr;
	if (!e)
		return;
	auto colorOf = [&](const SColorOrTexture& p, video::SColor& out) {
		const u32* c = !p.isTexture() ? img.ref<u32>(p.Value) : nullptr;
		if (c)
			out = video::SColor(*c);
		return c != nullptr;
	};
	auto textureList = [&](const SColorOrTexture& p, u32& count) -> const STextureEntry* {
		const u32* n = p.isTexture() ? img.ref<u32>(p.Value) : nullptr;
		count = n ? *n : 0;
		return count ? img.array<STextureEntry>(p.Value + 4, count) : nullptr;
	};

	// 1. diffuse
	video::SColor color;
	u32 count = 0;
	if (e->Diffuse.isTexture())
	{
		const STextureEntry* entries = textureList(e->Diffuse, count);
		for (u32 i = 0; entries && i < count; ++i)
		{
			const SImage* image = entryImage(entries[i]);
			if (image && image->Sequence == 1)
			{
				const c8* id = img.text(image->ID);
				CImage* shared = root && id ? root->findImage(id) : nullptr;
				if (!shared && root && id)
				{
					shared = root->Database.constructImage(id);
					if (shared)
						root->Images.push_back(shared);
				}
				setImage(shared);
				if (shared && i <= 3)
					Material.setTexture(i, shared->CurrentTexture);
			}
			else if (i <= 3)
				Material.setTexture(i, slotTexture(image));

			const STextureEntry& t = entries[i];
			const f32 c = std::cos(t.Rotation), s = std::sin(t.Rotation);
			core::matrix4 matrix;
			for (u32 k = 0; k < 16; ++k)
				matrix[k] = 0;
			matrix[0] = t.ScaleU * c;
			matrix[1] = t.ScaleV * s;
			matrix[4] = -t.ScaleU * s;
			matrix[5] = t.ScaleV * c;
			matrix[8] = t.OffsetU;
			matrix[9] = t.OffsetV;
			matrix[10] = 1;
			matrix[15] = 1;
			const f32 eps = 0.000001f;
			const bool identity = std::fabs(matrix[0] - 1) <= eps && std::fabs(matrix[5] - 1) <= eps &&
				std::fabs(matrix[1]) <= eps && std::fabs(matrix[4]) <= eps && std::fabs(matrix[8]) <= eps &&
				std::fabs(matrix[9]) <= eps;
			if (!identity && i <= 3)
				Material.setTextureMatrix(i, &matrix);
		}
	}
	else
	{
		setImage(nullptr);
		if (colorOf(e->Diffuse, color))
		{
			// the alpha scaled by the transparency stays a byte; NaN keeps it
			const f32 a = static_cast<f32>(color.getAlpha()) * e->Transparency;
			if (a == a)
				color.setAlpha(static_cast<u32>(a < 0 ? 0 : (a > 255 ? 255 : a)));
			Material.setDiffuseColor(color);
		}
	}

	// 2. to 5. the record's own images, transparency and additive colour
	const SImage* first = img.ref<SImage>(m->Image1);
	const SImage* second = img.ref<SImage>(m->Image2);
	if (first)
	{
		Material.setTexture(0, slotTexture(first));
		Material.setDiffuseColor(video::SColor(m->Color));
	}
	if (second)
	{
		Material.setMaterialType(
			m->Transparent == 1 ? video::EMT_TRANSPARENT_REFLECTION_2_LAYER : video::EMT_REFLECTION_2_LAYER);
		Material.setTexture(1, slotTexture(second));
		if (first)
			Material.setTexture(0, slotTexture(first));
		Material.setMaterialTypeParam(m->TypeParam);
	}
	else if (e->Transparent.isTexture() || m->Transparent == 1 || e->Transparency != 1.0f)
		Material.setMaterialType(video::EMT_TRANSPARENT_ALPHA_CHANNEL);
	if (m->Additive)
	{
		Material.setMaterialType(video::EMT_TRANSPARENT_ADD_COLOR);
		Material.setDiffuseColor(video::SColor(m->Color));
	}

	// 6. to 8.
	Material.setShininess(e->Shininess);
	if (e->Ambient.isTexture())
	{
		Material.setMaterialType(video::EMT_LIGHTMAP);
		const STextureEntry* entries = textureList(e->Ambient, count);
		// a light map list without entries names no texture
		const SImage* image = entries ? entryImage(entries[0]) : nullptr;
		if (image)
			Material.setTexture(1, image->Sequence ? nullptr : Database.getTexture(image->Texture));
	}
	else if (colorOf(e->Ambient, color))
		Material.setAmbientColor(color);
	if (colorOf(e->Emission, color))
		Material.setEmissiveColor(color);
	if (colorOf(e->Specular, color))
		Material.setSpecularColor(color);

	// 9. culling
	if (e->DoubleSided)
	{
		Material.setFlag(video::EMF_BACK_FACE_CULLING, false);
		Material.setFlag(video::EMF_FRONT_FACE_CULLING, false);
	}
	else
	{
		Material.setFlag(video::EMF_BACK_FACE_CULLING, m->BackFaceCulling != 0);
		Material.setFlag(video::EMF_FRONT_FACE_CULLING, m->FrontFaceCulling != 0);
	}
}

} // namespace collada
} // namespace ruv
