// The material's attribute form: saving a material as named attributes and reading it back.
#include "engine/video/CNullDriver.h"
#include "engine/video/SMaterial.h"

#include "engine/xml/CAttributes.h"

namespace ruv
{
namespace video
{

namespace
{
struct SFlagAttribute
{
	const c8* Name;
	E_MATERIAL_FLAG Flag;
};
} // namespace

io::IAttributes* CNullDriver::createAttributesFromMaterial(const SMaterial& material)
{
	io::CAttributes* attr = new (EMH_DEFAULT) io::CAttributes(this);
	if (!attr)
		return 0;

	// the table's current names serve as literals, so types added at run time have theirs
	core::array<const c8*> literals;
	literals.reallocate(MaterialRenderers.size() + 1);
	for (u32 i = 0; i < MaterialRenderers.size(); ++i)
		literals.push_back(MaterialRenderers[i].Name.c_str());
	literals.push_back(0);
	attr->addEnum("Type", (s32)material.getMaterialType(), literals.const_pointer(), false);

	attr->addColor("Ambient", material.getAmbientColor(), false);
	attr->addColor("Diffuse", material.getDiffuseColor(), false);
	attr->addColor("Emissive", material.getEmissiveColor(), false);
	attr->addColor("Specular", material.getSpecularColor(), false);
	attr->addFloat("Shininess", material.getShininess(), false);
	attr->addFloat("Param1", material.getMaterialTypeParam(), false);
	attr->addFloat("Param2", material.getMaterialTypeParam2(), false);

	static const c8* const textureNames[MATERIAL_MAX_TEXTURES] = {"Texture1", "Texture2", "Texture3", "Texture4"};
	for (u32 i = 0; i < MATERIAL_MAX_TEXTURES; ++i)
		attr->addTexture(textureNames[i], material.getTexture(i), false);

	attr->addBool("Wireframe", material.getFlag(EMF_WIREFRAME), false);
	attr->addBool("GouraudShading", material.getFlag(EMF_GOURAUD_SHADING), false);
	attr->addBool("Lighting", material.getFlag(EMF_LIGHTING), false);
	attr->addBool("ZWriteEnable", material.getFlag(EMF_ZWRITE_ENABLE), false);
	attr->addBool("ZBuffer", material.getFlag(EMF_ZBUFFER), false);
	attr->addInt("ZBufferFunc", (s32)(material.getZBufferFunc() & 7u), false);
	attr->addBool("BackfaceCulling", material.getFlag(EMF_BACK_FACE_CULLING), false);
	attr->addBool("FrontfaceCulling", material.getFlag(EMF_FRONT_FACE_CULLING), false);
	attr->addBool("FogEnable", material.getFlag(EMF_FOG_ENABLE), false);
	attr->addBool("NormalizeNormals", material.getFlag(EMF_NORMALIZE_NORMALS), false);
	return attr;
}

void CNullDriver::fillMaterialStructureFromAttributes(SMaterial& outMaterial, io::IAttributes* attr)
{
	if (!attr)
		return;
	outMaterial.setMaterialType(EMT_SOLID);
	const core::stringc name = attr->getAttributeAsString("Type");
	// an empty name matches no renderer, not even one registered without a name
	if (name.size())
	{
		for (u32 i = 0; i < MaterialRenderers.size(); ++i)
		{
			if (name == MaterialRenderers[i].Name)
			{
				outMaterial.setMaterialType((E_MATERIAL_TYPE)i);
				break;
			}
		}
	}

	outMaterial.setAmbientColor(attr->getAttributeAsColor("Ambient"));
	outMaterial.setDiffuseColor(attr->getAttributeAsColor("Diffuse"));
	outMaterial.setEmissiveColor(attr->getAttributeAsColor("Emissive"));
	outMaterial.setSpecularColor(attr->getAttributeAsColor("Specular"));
	outMaterial.setShininess(attr->getAttributeAsFloat("Shininess"));
	outMaterial.setMaterialTypeParam(attr->getAttributeAsFloat("Param1"));
	outMaterial.setMaterialTypeParam2(attr->getAttributeAsFloat("Param2"));

	static const c8* const textureNames[MATERIAL_MAX_TEXTURES] = {"Texture1", "Texture2", "Texture3", "Texture4"};
	for (u32 i = 0; i < MATERIAL_MAX_TEXTURES; ++i)
		outMaterial.setTexture(i, attr->getAttributeAsTexture(textureNames[i]));

	static const SFlagAttribute first[] = {{"Wireframe", EMF_WIREFRAME},
	                                       {"GouraudShading", EMF_GOURAUD_SHADING},
	                                       {"Lighting", EMF_LIGHTING},
	                                       {"ZWriteEnable", EMF_ZWRITE_ENABLE},
	                                       {"ZBuffer", EMF_ZBUFFER}};
	for (const SFlagAttribute& f : first)
		outMaterial.setFlag(f.Flag, attr->getAttributeAsBool(f.Name));
	// only the comparison bits come from the file; the rest of the word is kept
	const u32 func = (u32)attr->getAttributeAsInt("ZBufferFunc") & 7u;
	outMaterial.setZBufferFunc((outMaterial.getZBufferFunc() & ~7u) | func);
	static const SFlagAttribute second[] = {{"BackfaceCulling", EMF_BACK_FACE_CULLING},
	                                        {"FrontfaceCulling", EMF_FRONT_FACE_CULLING},
	                                        {"FogEnable", EMF_FOG_ENABLE},
	                                        {"NormalizeNormals", EMF_NORMALIZE_NORMALS}};
	for (const SFlagAttribute& f : second)
		outMaterial.setFlag(f.Flag, attr->getAttributeAsBool(f.Name));
}

} // namespace video
} // namespace ruv
