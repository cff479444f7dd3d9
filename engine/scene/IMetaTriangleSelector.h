#ifndef RUV_SCENE_IMETATRIANGLESELECTOR_H_INCLUDED
#define RUV_SCENE_IMETATRIANGLESELECTOR_H_INCLUDED

#include "engine/scene/ITriangleSelector.h"

namespace ruv
{
namespace scene
{

//! A selector answering with the triangles of its members, in the order they were added.
class IMetaTriangleSelector : public ITriangleSelector
{
public:
	//! Appends the selector and takes a reference on it; null is ignored. A selector that
	//! contains this one, directly or through others, is refused.
	virtual void addTriangleSelector(ITriangleSelector* toAdd) = 0;
	//! Removes the first occurrence and releases its reference; false when not a member.
	virtual bool removeTriangleSelector(ITriangleSelector* toRemove) = 0;
	virtual void removeAllTriangleSelectors() = 0;
};

} // namespace scene
} // namespace ruv

#endif
