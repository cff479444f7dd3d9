#ifndef RUV_COLLADA_IOBJECT_H_INCLUDED
#define RUV_COLLADA_IOBJECT_H_INCLUDED

#include "engine/collada/CColladaDatabase.h"

namespace ruv
{
namespace collada
{

//! Base of every object built from an asset file: the id of its record and a
//! handle that keeps the file loaded while the object lives.
class IObject
{
public:
	IObject() : UID("") {}
	explicit IObject(const CColladaDatabase& database) : UID(""), Database(database) {}

	const c8* UID;
	CColladaDatabase Database;
};

} // namespace collada
} // namespace ruv

#endif
