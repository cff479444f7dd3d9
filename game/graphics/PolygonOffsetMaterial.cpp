#include "game/graphics/PolygonOffsetMaterial.h"

#include "engine/os/os.h"
#include "engine/video/gl/CCommonGLDriver.h"
#include "game/graphics/OffsetMaterialRenderer.h"

#include <cstring>

using namespace ruv;
using namespace ruv::video;

PolygonOffsetMaterial::PolygonOffsetMaterial(const collada::CColladaDatabase& database,
	const collada::SMaterial* source, collada::IRootSceneNode* root, f32 factor, f32 units, IVideoDriver* videoDriver)
	: collada::CMaterial(database, const_cast<collada::SMaterial*>(source))
{
	prepareMaterial(root);

	if (std::strstr(getName(), "_alphatest") && Material.getMaterialType() != EMT_TRANSPARENT_ALPHA_CHANNEL_REF)
		Material.setMaterialType(EMT_TRANSPARENT_ALPHA_CHANNEL_REF);

	CCommonGLDriver* driver = dynamic_cast<CCommonGLDriver*>(videoDriver);
	if (!driver)
	{
		os::Printer::log("Polygon offset materials need the GL driver.", getName(), ELL_WARNING);
		return;
	}

	// the first id at which offset renderers are looked for is kept by the driver, so it
	// never outlives the driver that gave it
	if (driver->getOffsetMaterialTypeStart() == 0)
		driver->setOffsetMaterialTypeStart((s32)driver->getMaterialRendererCount());

	const E_MATERIAL_TYPE base = Material.getMaterialType();
	s32 type = -1;
	for (u32 i = (u32)driver->getOffsetMaterialTypeStart(); i < driver->getMaterialRendererCount(); ++i)
	{
		// other renderers registered since (the SWF player's, for one) are skipped
		const OffsetMaterialRenderer* r = dynamic_cast<const OffsetMaterialRenderer*>(driver->getMaterialRenderer(i));
		if (r && r->getBaseType() == base)
		{
			type = (s32)i;
			break;
		}
	}
	if (type < 0)
	{
		OffsetMaterialRenderer* r = new (EMH_DEFAULT) OffsetMaterialRenderer(driver, base);
		type = driver->addMaterialRenderer(r, 0);
		r->drop();
	}
	if (type >= 0)
		Material.setMaterialType((E_MATERIAL_TYPE)type);
	Material.setPolygonOffsetFactor(factor);
	Material.setPolygonOffsetUnits(units);
}
