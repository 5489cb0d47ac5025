#pragma once
// The entry query's private state, shared by its source files.

#include "entry_maintenance/uConsultaLancamento.h"

#include <QAbstractButton>
#include <QAction>
#include <QPointer>

#include <functional>

namespace zorv {

class TfrLancamento;
class TScreenUserConfig;

struct TfrConsultaLancamento::Impl {
    QPointer<QObject> dono;               // the opener, kept from construction
    QPointer<TfrLancamento> lancamento;   // the entry screen (search or owner)
    bool busca = false;                   // opened by the entry screen's F3/F5
    bool donoLancamento = false;          // the entry screen itself is the owner
    bool diferencasDoLancamento = false;  // the owner is the differences query of an entry screen
    bool donoConciliacao = false;         // the reconciliation of customers and suppliers (LISTA_LANC)
    bool carregadoPorParametro = false;   // a parameter path loaded the list
    bool lancamentoDesabilitado = false;
    bool lancamentoHabilitado = true;
    bool fecharDiferencas = false;
    bool teclaDaGrade = false;            // FormKeyDown runs for a key of the grid
    TComandoSql comandoAtual;             // the statement of the list shown
    bool propagaErroLista = false;        // a list that cannot open raises (the search's recovery)
    QAction *mmIntEscFis = nullptr;
    QAction *mmIntRecHum = nullptr;
    QAction *mmIntGesFin = nullptr;
    QAction *mmIntAdmCond = nullptr;
    // The user's choices kept between openings (colours, grouping, panels).
    TScreenUserConfig *config = nullptr;
    bool naoSalvarConfig = false;         // shown while the entry screen reconciles
    bool semAgrupamento = false;          // reconciling or the reconciled entries: never grouped
    // The branch selector as the screen found it (an opener's), given back
    // when the screen goes.
    bool seletorEmprestado = false;
    QPointer<QAbstractButton> selFilspFilial;
    QPointer<TEdit_Codigo_Search_QZM> selFiledCodEmp;
    QString donoClasse;                   // the opener's class name in upper case
    static inline std::function<QDate()> dataAtual;
};

namespace consulta_lancamento {

// A flag column's text as stored ('TRUE'/'FALSE'), in any case.
inline bool verdadeiro(const QString &texto)
{
    return texto.trimmed().compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0;
}

} // namespace consulta_lancamento

} // namespace zorv
