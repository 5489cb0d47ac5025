#pragma once
// TfrLista_Selecao_Empresas_QZM ("Seleção de empresas"): the tick list of
// companies a process runs for. Its statement gives the company code, the
// name and the situation ('TRUE' when the company is already chosen for
// the process, kept in the list but not shown as a column).
//
//     auto *l = new TfrLista_Selecao_Empresas_QZM(this);
//     l->CarregaEmpresas(sql, params);
//     if (jaAberta) l->MarcaEmpresas(selecao); else l->MarcaPelaSituacao();
//     if (l->ExecutaEAguarda()) selecao = l->EmpresasMarcadas();
//
// ExecutaEAguarda shows the list without making it modal and waits for it
// to close, processing the events of the application meanwhile (the opener
// stays responsive and repaints). The opener reads the ticks afterwards
// and then frees the list.

#include "platform/ui/TfrLista_Selecao_Padrao_QZM.h"

#include <QList>

namespace zorv {

class TfrLista_Selecao_Empresas_QZM : public TfrLista_Selecao_Padrao_QZM {
    Q_OBJECT
public:
    explicit TfrLista_Selecao_Empresas_QZM(QWidget *owner = nullptr);
    ~TfrLista_Selecao_Empresas_QZM() override;

    // The companies of the statement (code, name, situation), values bound.
    void CarregaEmpresas(const QString &sql, const QVariantList &params = {}, Connection *c = nullptr);
    // Ticks exactly these companies.
    void MarcaEmpresas(const QList<int> &empresas);
    // Ticks the companies whose situation is 'TRUE'.
    void MarcaPelaSituacao();
    // The ticked companies, in list order.
    QList<int> EmpresasMarcadas() const;

    // Shows the list and waits until it closes; true when confirmed (OK).
    bool ExecutaEAguarda();
};

} // namespace zorv
