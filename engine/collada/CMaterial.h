#ifndef RUV_COLLADA_CMATERIAL_H_INCLUDED
#define RUV_COLLADA_CMATERIAL_H_INCLUDED

#include "engine/collada/CColladaDatabase.h"
#include "engine/core/ruvString.h"
#include "engine/video/SMaterial.h"

namespace ruv
{
namespace scene
{
class ISceneNode;
}

namespace collada
{

//! The asset file's material record; its first field is its name.
struct SMaterial
{
	const char* Name;
};

//! Base of the objects built from an asset file.
class IObject : public virtual IReferenceCounted
{
};

//! A material of an asset file, with the render material made from it.
class CMaterial : public IObject
{
public:
	CMaterial(const CColladaDatabase& database, const SMaterial* source, scene::ISceneNode* rootNode);

	//! Fills the render material from the asset's effect, through its setters.
	void prepareMaterial(scene::ISceneNode* rootNode);

	const char* getName() const { return Name.c_str(); }
	const SMaterial* getSource() const { return Source; }
	const CColladaDatabase& getDatabase() const { return Database; }
	video::SMaterial& getMaterial() { return Material; }
	const video::SMaterial& getMaterial() const { return Material; }

protected:
	CColladaDatabase Database;
	const SMaterial* Source;
	core::stringc Name;
	video::SMaterial Material;
};

} // namespace collada
} // namespace ruv

#endif
