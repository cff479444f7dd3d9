#ifndef RUV_COLLADA_CMATERIAL_H_INCLUDED
#define RUV_COLLADA_CMATERIAL_H_INCLUDED

#include "engine/collada/IObject.h"
#include "engine/core/IReferenceCounted.h"
#include "engine/video/SMaterial.h"

namespace ruv
{
namespace collada
{

class CImage;
class IRootSceneNode;

//! The render material made from an asset material record and its effect. The
//! nodes of one scene share it through the scene root's registry.
class CMaterial : public IObject, public IReferenceCounted
{
public:
	//! Builds from the record (which must belong to db's file) and converts it.
	CMaterial(const CColladaDatabase& db, SMaterial* material, IRootSceneNode* root);
	~CMaterial() override;

	//! Converts the record into the render material; may add image objects to
	//! the root's registry.
	void prepareMaterial(IRootSceneNode* root);

	const c8* getName() const { return UID; }
	//! The render material with the current image's texture in layer 0 (marked
	//! changed when it moved on since the last call).
	video::SMaterial& getRefreshedMaterial();
	video::SMaterial& getMaterial() { return Material; }
	const video::SMaterial& getMaterial() const { return Material; }
	CImage* getImage() const { return Image; }
	SMaterial* getMaterialRecord() const { return MaterialRecord; }

protected:
	//! For subclasses that convert themselves after their own set-up.
	CMaterial(const CColladaDatabase& db, SMaterial* material);

	CImage* Image;
	SMaterial* MaterialRecord;
	video::SMaterial Material;

private:
	void setImage(CImage* image);
	//! The image an entry of a texture list leads to, through the effect's samplers.
	SImage* entryImage(const STextureEntry& entry) const;
	video::ITexture* slotTexture(const SImage* image) const;
};

} // namespace collada
} // namespace ruv

#endif
