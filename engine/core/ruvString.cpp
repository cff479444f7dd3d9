#include "engine/core/ruvString.h"

#include <cstdio>

namespace ruv
{
namespace core
{

const c8* formatFloatText(c8* buffer, u32 limit, f32 value)
{
	std::snprintf(buffer, limit, "%0.6f", static_cast<f64>(value));
	return buffer;
}

} // namespace core
} // namespace ruv
