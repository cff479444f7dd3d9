#include "engine/scene/CLightSceneNode.h"

#include "engine/scene/ISceneManager.h"
#include "engine/video/IVideoDriver.h"
#include "engine/video/SMaterial.h"
#include "engine/xml/IAttributes.h"

namespace ruv
{
namespace scene
{

namespace
{

const s32 LIGHT_TYPE_COUNT = video::ELT_AMBIENT + 1;

// Unknown types are written as point lights rather than by reading past the name list.
const c8* lightTypeName(video::E_LIGHT_TYPE type)
{
	const s32 t = (s32)type;
	return (t >= 0 && t < LIGHT_TYPE_COUNT) ? video::LightTypeNames[t] : video::LightTypeNames[0];
}

f32 specularOf(f32 c) { return 0.3f + 0.7f * c; }

} // namespace

CLightSceneNode::CLightSceneNode(s32 id, const core::vector3df& position, video::SColorf color, f32 radius)
	: ILightSceneNode(id, position, core::quaternion(), core::vector3df(1.0f, 1.0f, 1.0f)),
	  BBox(core::vector3df(-1.f, -1.f, -1.f), core::vector3df(1.f, 1.f, 1.f))
{
	LightData.AmbientColor = video::SColorf(0.f, 0.f, 0.f, 1.f);
	LightData.DiffuseColor = color;
	LightData.SpecularColor =
		video::SColorf(specularOf(color.r), specularOf(color.g), specularOf(color.b), specularOf(color.a));
	LightData.Attenuation = core::vector3df(1.f, 0.f, 0.f);
	LightData.Radius = radius;
	LightData.OuterCone = 45.f;
	LightData.InnerCone = 0.f;
	LightData.Falloff = 2.f;
	LightData.Position = core::vector3df(0.f, 0.f, 0.f);
	LightData.Direction = core::vector3df(0.f, 0.f, 1.f);
	LightData.Type = video::ELT_POINT;
	LightData.CastShadows = true;
	doLightRecalc();
}

void CLightSceneNode::doLightRecalc()
{
	LightData.Transformation = AbsoluteTransformation;
	const video::E_LIGHT_TYPE type = LightData.Type;
	if (type == video::ELT_SPOT || type == video::ELT_DIRECTIONAL)
	{
		const f32* m = AbsoluteTransformation.pointer();
		LightData.Direction.set(m[8], m[9], m[10]);
		if (LightData.Direction.getLength() != 0.0f)
			LightData.Direction.normalize();
	}
	if (type == video::ELT_POINT || type == video::ELT_SPOT)
	{
		// half the square of the radius: the light's share of the light-pass order
		const f32 r = LightData.Radius * LightData.Radius * 0.5f;
		BBox.minCorner.set(-r, -r, -r);
		BBox.maxCorner.set(r, r, r);
		setAutomaticCulling(EAC_BOX);
		LightData.Position = getAbsolutePosition();
	}
	else if (type == video::ELT_DIRECTIONAL)
	{
		BBox.reset(0.f, 0.f, 0.f);
		setAutomaticCulling(EAC_OFF);
	}
}

void CLightSceneNode::OnRegisterSceneNode()
{
	doLightRecalc();
	if (Visible && SceneManager)
		SceneManager->registerNodeForRendering(this, nullptr, nullptr, ESNRP_LIGHT, nullptr, RENDERING_LAYER_OF_NODE);
	ISceneNode::OnRegisterSceneNode();
}

void CLightSceneNode::render(void* renderData)
{
	video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : nullptr;
	if (!driver)
		return;
	if (DebugDataVisible & 1)
	{
		driver->setTransform(video::ETS_WORLD, AbsoluteTransformation);
		video::SMaterial m;
		m.setFlag(video::EMF_LIGHTING, false);
		driver->setMaterial(m);
		const video::SColor color = LightData.DiffuseColor.toSColor();
		switch (LightData.Type)
		{
		case video::ELT_POINT:
		case video::ELT_SPOT:
			driver->draw3DBox(BBox, color);
			break;
		case video::ELT_DIRECTIONAL:
			driver->draw3DLine(core::vector3df(0.f, 0.f, 0.f), LightData.Direction * LightData.Radius, color);
			break;
		default:
			break;
		}
	}
	driver->addDynamicLight(LightData);
}

void CLightSceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
	if (!out)
		return;
	ISceneNode::serializeAttributes(out, options);
	out->addColorf("AmbientColor", LightData.AmbientColor);
	out->addColorf("DiffuseColor", LightData.DiffuseColor);
	out->addColorf("SpecularColor", LightData.SpecularColor);
	out->addVector3d("Attenuation", LightData.Attenuation);
	out->addFloat("Radius", LightData.Radius);
	out->addFloat("OuterCone", LightData.OuterCone);
	out->addFloat("InnerCone", LightData.InnerCone);
	out->addFloat("Falloff", LightData.Falloff);
	out->addBool("CastShadows", LightData.CastShadows);
	out->addEnum("LightType", lightTypeName(LightData.Type), video::LightTypeNames);
}

void CLightSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
	if (!in)
		return;
	LightData.AmbientColor = in->getAttributeAsColorf("AmbientColor");
	LightData.DiffuseColor = in->getAttributeAsColorf("DiffuseColor");
	LightData.SpecularColor = in->getAttributeAsColorf("SpecularColor");
	if (in->existsAttribute("Attenuation"))
		LightData.Attenuation = in->getAttributeAsVector3d("Attenuation");
	if (in->existsAttribute("OuterCone"))
		LightData.OuterCone = in->getAttributeAsFloat("OuterCone");
	if (in->existsAttribute("InnerCone"))
		LightData.InnerCone = in->getAttributeAsFloat("InnerCone");
	if (in->existsAttribute("Falloff"))
		LightData.Falloff = in->getAttributeAsFloat("Falloff");
	LightData.Radius = in->getAttributeAsFloat("Radius");
	LightData.CastShadows = in->getAttributeAsBool("CastShadows");
	// an unknown name keeps the current type rather than storing -1
	const s32 type = in->getAttributeAsEnumeration("LightType", video::LightTypeNames);
	if (type >= 0 && type < LIGHT_TYPE_COUNT)
		LightData.Type = (video::E_LIGHT_TYPE)type;
	ISceneNode::deserializeAttributes(in, options);
}

ISceneNode* CLightSceneNode::clone(ISceneNode* newParent, ISceneManager* newManager)
{
	ISceneNode* parent = newParent ? newParent : Parent;
	ISceneManager* manager = newManager ? newManager : SceneManager;
	CLightSceneNode* copy = new (EMH_DEFAULT) CLightSceneNode(ID, Position, LightData.DiffuseColor, LightData.Radius);
	copy->cloneMembers(this);
	copy->LightData = LightData;
	copy->BBox = BBox;
	if (parent)
	{
		parent->addChild(copy);
		copy->drop();
	}
	else
		copy->setSceneManager(manager);
	return copy;
}

} // namespace scene
} // namespace ruv
