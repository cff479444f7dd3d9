#include "game/input/AccelerometerBase.h"

AccelerometerBase::AccelerometerBase()
	: x(0), y(0), z(0), prevX(0), prevY(0), prevZ(0), minX(0), minY(0), minZ(0), maxX(0), maxY(0), maxZ(0), angles()
{
}

AccelerometerBase::~AccelerometerBase() {}

void AccelerometerBase::moved(float nx, float ny, float nz)
{
	x = nx;
	y = ny;
	z = nz;
	minX = nx < minX ? nx : minX;
	minY = ny < minY ? ny : minY;
	minZ = nz < minZ ? nz : minZ;
	maxX = nx > maxX ? nx : maxX;
	maxY = ny > maxY ? ny : maxY;
	maxZ = nz > maxZ ? nz : maxZ;
}

void AccelerometerBase::update(int)
{
	prevX = x;
	prevY = y;
	prevZ = z;
}

void AccelerometerRiruPre::moved(float nx, float ny, float nz) { AccelerometerBase::moved(-nx, -ny, -nz); }
