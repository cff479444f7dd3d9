#include "engine/collada/CMaterial.h"

namespace ruv
{
namespace collada
{

CMaterial::CMaterial(const CColladaDatabase& database, const SMaterial* source, scene::ISceneNode*)
	: Database(database), Source(source), Name(source && source->Name ? source->Name : "")
{
}

void CMaterial::prepareMaterial(scene::ISceneNode*)
{
	// The record carries only its name so far: its effect (layer textures, colours,
	// type, flags) comes with the asset records of the resource files; until then the
	// render material keeps its defaults.
}

} // namespace collada
} // namespace ruv
