"""A small in-tree build backend (PEP 517 and PEP 660).

It needs nothing but the standard library, so `pip install -e '.[all]'` works on a machine
without a package index. Requirements listed under [tool.orvane-build.local] are built from
folders of this tree into wheels in ".wheels/" and referenced by file URL.
"""

import base64
import hashlib
import io
import os
import tarfile
import tomllib
import zipfile

WHEEL_DIR = ".wheels"


def _read_project(root):
    with open(os.path.join(root, "pyproject.toml"), "rb") as f:
        data = tomllib.load(f)
    project = data["project"]
    tool = data.get("tool", {}).get("orvane-build", {})
    return project, tool


def _dist_name(name):
    return name.replace("-", "_")


def _req_name(req):
    for i, ch in enumerate(req):
        if not (ch.isalnum() or ch in "-_."):
            return req[:i]
    return req


def _localise(root, req, local):
    name = _req_name(req)
    if name not in local:
        return req
    wheel = build_local_wheel(os.path.join(root, local[name]), os.path.join(root, WHEEL_DIR))
    return "%s @ file://%s" % (name, os.path.abspath(os.path.join(root, WHEEL_DIR, wheel)))


def _metadata(root):
    project, tool = _read_project(root)
    local = tool.get("local", {})
    lines = [
        "Metadata-Version: 2.1",
        "Name: %s" % project["name"],
        "Version: %s" % project["version"],
    ]
    if "description" in project:
        lines.append("Summary: %s" % project["description"])
    if "requires-python" in project:
        lines.append("Requires-Python: %s" % project["requires-python"])
    for req in project.get("dependencies", []):
        lines.append("Requires-Dist: %s" % _localise(root, req, local))
    for extra, reqs in project.get("optional-dependencies", {}).items():
        lines.append("Provides-Extra: %s" % extra)
        for req in reqs:
            lines.append('Requires-Dist: %s ; extra == "%s"' % (_localise(root, req, local), extra))
    return "\n".join(lines) + "\n"


def _entry_points(project):
    scripts = project.get("scripts", {})
    if not scripts:
        return None
    body = "[console_scripts]\n" + "".join("%s = %s\n" % kv for kv in scripts.items())
    return body


def _dist_info_files(root):
    project, _ = _read_project(root)
    info = "%s-%s.dist-info" % (_dist_name(project["name"]), project["version"])
    files = {
        info + "/METADATA": _metadata(root),
        info + "/WHEEL": "Wheel-Version: 1.0\nGenerator: orvane_build\nRoot-Is-Purelib: true\nTag: py3-none-any\n",
    }
    entry_points = _entry_points(project)
    if entry_points:
        files[info + "/entry_points.txt"] = entry_points
    return info, files


def _package_files(root, packages):
    for package in packages:
        base = os.path.join(root, package)
        for folder, dirs, names in os.walk(base):
            dirs[:] = sorted(d for d in dirs if d != "__pycache__")
            for name in sorted(names):
                if name.endswith((".pyc", ".pyo")):
                    continue
                path = os.path.join(folder, name)
                yield os.path.relpath(path, root).replace(os.sep, "/"), path


def _write_wheel(path, info, members):
    """members: list of (archive name, bytes). Adds RECORD last."""
    records = []
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as zf:
        for name, data in members:
            zf.writestr(zipfile.ZipInfo(name, (2020, 1, 1, 0, 0, 0)), data)
            digest = base64.urlsafe_b64encode(hashlib.sha256(data).digest()).rstrip(b"=").decode()
            records.append("%s,sha256=%s,%d" % (name, digest, len(data)))
        records.append("%s/RECORD,," % info)
        zf.writestr(zipfile.ZipInfo(info + "/RECORD", (2020, 1, 1, 0, 0, 0)), "\n".join(records) + "\n")


def _wheel_name(root):
    project, _ = _read_project(root)
    return "%s-%s-py3-none-any.whl" % (_dist_name(project["name"]), project["version"])


def _build(root, wheel_directory, editable):
    project, tool = _read_project(root)
    info, meta = _dist_info_files(root)
    members = []
    if editable:
        members.append(("__editable__.%s.pth" % _dist_name(project["name"]), (os.path.abspath(root) + "\n").encode()))
    else:
        for name, path in _package_files(root, tool.get("packages", [])):
            with open(path, "rb") as f:
                members.append((name, f.read()))
    members += [(name, text.encode()) for name, text in meta.items()]
    os.makedirs(wheel_directory, exist_ok=True)
    name = _wheel_name(root)
    _write_wheel(os.path.join(wheel_directory, name), info, members)
    return name


def build_local_wheel(project_dir, out_dir):
    """Builds the wheel of a local requirement's folder unless it is there already."""
    name = _wheel_name(project_dir)
    if not os.path.exists(os.path.join(out_dir, name)):
        tmp = out_dir + ".tmp.%d" % os.getpid()
        _build(project_dir, tmp, editable=False)
        os.makedirs(out_dir, exist_ok=True)
        os.replace(os.path.join(tmp, name), os.path.join(out_dir, name))
        os.rmdir(tmp)
    return name


def _prepare_metadata(metadata_directory):
    info, files = _dist_info_files(os.getcwd())
    for name, text in files.items():
        path = os.path.join(metadata_directory, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
    return info


def get_requires_for_build_wheel(config_settings=None):
    return []


def get_requires_for_build_editable(config_settings=None):
    return []


def get_requires_for_build_sdist(config_settings=None):
    return []


def prepare_metadata_for_build_wheel(metadata_directory, config_settings=None):
    return _prepare_metadata(metadata_directory)


def prepare_metadata_for_build_editable(metadata_directory, config_settings=None):
    return _prepare_metadata(metadata_directory)


def build_wheel(wheel_directory, config_settings=None, metadata_directory=None):
    return _build(os.getcwd(), wheel_directory, editable=False)


def build_editable(wheel_directory, config_settings=None, metadata_directory=None):
    return _build(os.getcwd(), wheel_directory, editable=True)


def build_sdist(sdist_directory, config_settings=None):
    root = os.getcwd()
    project, tool = _read_project(root)
    base = "%s-%s" % (_dist_name(project["name"]), project["version"])
    name = base + ".tar.gz"
    os.makedirs(sdist_directory, exist_ok=True)
    with tarfile.open(os.path.join(sdist_directory, name), "w:gz") as tar:
        keep = ["pyproject.toml", "build_backend"] + list(tool.get("packages", [])) + sorted(set(tool.get("local", {}).values()))
        for item in keep:
            path = os.path.join(root, item)
            if os.path.exists(path):
                tar.add(path, arcname=base + "/" + item,
                        filter=lambda t: None if "__pycache__" in t.name or t.name.endswith(".pyc") else t)
        info = tarfile.TarInfo(base + "/PKG-INFO")
        data = _metadata(root).encode()
        info.size = len(data)
        tar.addfile(info, io.BytesIO(data))
    return name
