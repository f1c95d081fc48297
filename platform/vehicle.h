#pragma once
// The vehicle package (namespace vehicle): six three-wheeled vehicles as object templates,
// spawning, the registered player vehicle, engine, controllability and fuel, a Bullet raycast
// vehicle driven through VehicleInput, the vehicle camera with its showroom orbit (pulled in by what blocks
// its view), and an autopilot that drives a route; the rickshaw's looks and the wheels of one no physics
// drives.
#include "platform/vehicle/CameraObstacle.h"
#include "platform/vehicle/PlayerVehicleInput.h"
#include "platform/vehicle/RickshawLook.h"
#include "platform/vehicle/ShowroomOrbit.h"
#include "platform/vehicle/VehicleAutopilot.h"
#include "platform/vehicle/VehicleCamera.h"
#include "platform/vehicle/VehicleCatalogue.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleInput.h"
#include "platform/vehicle/VehicleModel.h"
#include "platform/vehicle/VehicleSystems.h"
#include "platform/vehicle/Vehicles.h"
#include "platform/vehicle/WheelRoller.h"
