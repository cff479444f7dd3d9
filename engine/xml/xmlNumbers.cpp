#include "engine/xml/xmlNumbers.h"

namespace ruv
{
namespace io
{
namespace xmlnum
{

const float fractionTable[16] = {0.f, 0.1f, 0.01f, 0.001f, 0.0001f, 0.00001f, 0.000001f,
	0.0000001f, 0.00000001f, 0.000000001f, 0.0000000001f, 0.00000000001f, 0.000000000001f,
	0.0000000000001f, 0.00000000000001f, 0.000000000000001f};

} // namespace xmlnum
} // namespace io
} // namespace ruv
