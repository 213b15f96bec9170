#pragma once
// A folder the floors do not list.
