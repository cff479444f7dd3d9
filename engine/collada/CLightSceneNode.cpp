#include "engine/collada/CLightSceneNode.h"

#include "engine/collada/CRootSceneNode.h"

namespace ruv
{
namespace collada
{

CLightSceneNode::CLightSceneNode(const CColladaDatabase& db, SLight& light)
	: scene::CLightSceneNode(-1, core::vector3df(0, 0, 0), video::SColorf(1.f, 1.f, 1.f, 1.f), 1.f), IObject(db),
	  Light(&light)
{
	video::SLight data;
	data.AmbientColor = video::SColorf(0, 0, 0, 1);
	data.DiffuseColor = data.SpecularColor = video::SColorf(1, 1, 1, 1);
	const f32 k = light.Intensity / 255.f;
	const u32 rgba = light.Color;
	const video::SColorf c(static_cast<f32>(rgba & 0xFF) * k, static_cast<f32>((rgba >> 8) & 0xFF) * k,
		static_cast<f32>((rgba >> 16) & 0xFF) * k, static_cast<f32>(rgba >> 24) * k);
	data.SpecularColor = c;
	// a point or spot record without a parameter block keeps the default attenuation and cone
	const f32* params = db.image().array<f32>(light.Params, 5);
	switch (light.Type)
	{
	case 0:
		data.Type = video::ELT_AMBIENT;
		data.AmbientColor = c;
		data.DiffuseColor = data.SpecularColor = video::SColorf(0, 0, 0, 0);
		break;
	case 1:
		data.Type = video::ELT_POINT;
		data.DiffuseColor = c;
		if (params)
			data.Attenuation.set(params[0], params[1], params[2]);
		break;
	case 2:
		data.Type = video::ELT_SPOT;
		data.DiffuseColor = c;
		if (params)
		{
			data.Attenuation.set(params[0], params[1], params[2]);
			data.OuterCone = params[3];
			data.Falloff = params[4];
		}
		break;
	case 3:
		data.Type = video::ELT_DIRECTIONAL;
		data.DiffuseColor = c;
		break;
	default:
		break;
	}
	setLightData(data);
	doLightRecalc();
}

CLightSceneNode::~CLightSceneNode()
{
	// a later bind must not find the light in the root's list
	if (RootEntry)
		IRootSceneNode::forget(RootEntry->Lights, this);
}

const c8* CLightSceneNode::getUID() const
{
	const c8* id = Database.image().text(Light->ID);
	return id ? id : "";
}

} // namespace collada
} // namespace ruv
