"""What the battle templates' writers share of a vehicle's paint: the rented camouflage is drawn through its
body's material, on every client as on the podium."""

# The material of a painted body: the camouflage shader, whose mask and colours the rented camouflage sets.
CAMOUFLAGE_MATERIAL = "Common/Materials/Vehicles/CamouflageBody"


def paint(part, keep=()):
    """Gives every mesh of `part` and below the camouflage's material, but for the parts named in `keep` and
    what lies below them."""
    if part["name"] in keep:
        return
    for c in part.get("components", []):
        if c["type"] == "MeshRenderer":
            c["fields"] = {k: v for k, v in c["fields"].items() if k not in ("shader", "color")}
            c["fields"]["material"] = CAMOUFLAGE_MATERIAL
    for child in part.get("children", []):
        paint(child, keep)
