#ifndef RUV_SCENE_ISCENEUSERDATASERIALIZER_H_INCLUDED
#define RUV_SCENE_ISCENEUSERDATASERIALIZER_H_INCLUDED

namespace ruv
{
namespace io
{
class IAttributes;
} // namespace io

namespace scene
{

class ISceneNode;

//! Stores the application's own data with each node of a scene file.
class ISceneUserDataSerializer
{
public:
	virtual ~ISceneUserDataSerializer() {}

	//! A node (or the root) has been read completely.
	virtual void onNodeLoaded(ISceneNode* node) = 0;
	//! One "attributes" element of a node's user data; the set is released after the call.
	virtual void onUserDataLoaded(ISceneNode* node, io::IAttributes* userData) = 0;
	//! The data to save with the node, with one reference for the caller, or null.
	virtual io::IAttributes* getUserDataToSave(ISceneNode* node) = 0;
};

} // namespace scene
} // namespace ruv

#endif
