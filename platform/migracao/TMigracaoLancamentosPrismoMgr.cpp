#include "platform/migracao/TMigracaoLancamentosPrismoMgr.h"

namespace zorv {

struct TMigracaoLancamentosPrismoMgr::Impl {
    QPointer<QObject> owner;
    QList<int> empresas;
    TParametrosTela parametros;
    TInconsistencias_QZM *inconsistencias = nullptr;
    Connection *conexao = nullptr;
};

TMigracaoLancamentosPrismoMgr::TMigracaoLancamentosPrismoMgr(QObject *owner) : QObject(owner), d(new Impl) {}

TMigracaoLancamentosPrismoMgr::~TMigracaoLancamentosPrismoMgr() { delete d; }

TMigracaoLancamentosPrismoMgr *TMigracaoLancamentosPrismoMgr::CreateMgr(QObject *owner) { return new TMigracaoLancamentosPrismoMgr(owner); }

void TMigracaoLancamentosPrismoMgr::SetOwner(QObject *owner) { d->owner = owner; }

void TMigracaoLancamentosPrismoMgr::SetEmpresas(const QList<int> &empresas) { d->empresas = empresas; }

void TMigracaoLancamentosPrismoMgr::SetEmpresas(const QList<QObject *> &edits)
{
    d->empresas.clear();
    for (QObject *e : edits)
        if (e)
            d->empresas.append(e->property("value").toInt());
}

void TMigracaoLancamentosPrismoMgr::SetParametrosTela(const TParametrosTela &parametros) { d->parametros = parametros; }

void TMigracaoLancamentosPrismoMgr::SetInconsistencias_QZM(TInconsistencias_QZM *inconsistencias) { d->inconsistencias = inconsistencias; }

void TMigracaoLancamentosPrismoMgr::SetConexao(Connection *conexao) { d->conexao = conexao; }

void TMigracaoLancamentosPrismoMgr::Execute() {}

} // namespace zorv
